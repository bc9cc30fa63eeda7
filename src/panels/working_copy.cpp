/*
 * Names, locates and writes picture copies. The name functions convert between paths and stored
 * names using the program folder, and WriteKeyedCopy leaves the writing to HandOverPicture.
 */
#include "panels/working_copy.h"

#include "canvas/region_pictures.h"
#include "common/program_state.h"
#include "panels/picture_handover.h"
#include "platform/files/files.h"

namespace panels {

QString ScratchFile(const QString& name) {
  const QString folder = files::AppPathJoin("\\TempFiles");
  files::CreateFolder(folder);
  return folder + '/' + name;
}

QString StoredCopyName(const QString& path) { return canvas::StoredPictureName(path, files::AppPath().toStdString()); }

QString StoredCopyFile(const QString& stored) { return canvas::PictureFilePath(stored, files::AppPath().toStdString()); }

bool WriteKeyedCopy(const QImage& picture, const QString& target, uint32_t key) {
  auto& P = common::Program();
  const bool before = P.NothingToSave;
  const bool written = HandOverPicture(picture, target, true, key);
  if (!written) files::DeleteFile(target);
  // Put back after a failed write too, whatever the handover did to it.
  P.NothingToSave = before;
  return written;
}

QString PlainFileName(const QString& name) {
  // The later separator of either kind wins: "a\b/c.png" gives "c.png". With none, `cut` is -1 and
  // the whole name stays.
  const qsizetype cut = std::max(name.lastIndexOf('\\'), name.lastIndexOf('/'));
  const QString plain = name.mid(cut + 1);
  if (plain.isEmpty() || plain == "." || plain == "..") return QString();
  return plain;
}

}  // namespace panels
