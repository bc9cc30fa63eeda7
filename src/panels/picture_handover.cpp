/*
 * Passes the picture to the export worker through a scratch BMP and the shared save variables,
 * which must be set before the worker runs.
 */
#include "panels/picture_handover.h"

#include "common/program_state.h"
#include "output/frm_save.h"
#include "panels/working_copy.h"
#include "platform/files/files.h"

namespace panels {

bool HandOverPicture(const QImage& picture, const QString& target, bool transparent, uint32_t keyColor) {
  auto& P = common::Program();
  const QString handOver = ScratchFile("picsavezero.BMP");
  // Removed first, so a failed save below does not leave an earlier picture under this name.
  files::DeleteFile(handOver);
  if (picture.isNull() || !picture.convertToFormat(QImage::Format_RGB32).save(handOver, "BMP")) return false;
  P.SavePath = target;
  P.AskSaveName = false;
  P.SavePngOnly = false;
  P.SaveTransparent = transparent;
  P.SaveKeyColor = keyColor;
  return output::RunSaveConverter();
}

}  // namespace panels
