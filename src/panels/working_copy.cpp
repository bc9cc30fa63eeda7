#include "panels/working_copy.h"

#include "common/program_state.h"
#include "output/frm_save.h"
#include "platform/files/files.h"

namespace panels {

QString ScratchFile(const QString& name) {
  const QString folder = files::AppPathJoin("\\TempFiles");
  files::CreateFolder(folder);
  return folder + '/' + name;
}

bool WriteKeyedCopy(const QImage& picture, const QString& target, uint32_t key) {
  auto& P = common::Program();
  const bool before = P.NothingToSave;
  P.AskSaveName = false;
  const QString handOver = ScratchFile("picsavezero.BMP");
  files::DeleteFile(handOver);
  if (picture.isNull() || !picture.save(handOver, "BMP")) return false;
  P.SavePath = target;
  files::DeleteFile(target);
  P.SaveTransparent = true;
  P.SaveKeyColor = key;
  P.SavePngOnly = false;
  output::RunSaveConverter();
  P.NothingToSave = before;
  return files::FileExists(target);
}

QString PlainFileName(const QString& name) {
  const qsizetype cut = std::max(name.lastIndexOf('\\'), name.lastIndexOf('/'));
  const QString plain = name.mid(cut + 1);
  if (plain.isEmpty() || plain == "." || plain == "..") return QString();
  return plain;
}

}  // namespace panels
