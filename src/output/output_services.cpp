/*
 * Paints the picture from the temporary folder onto a white 32-bit image, so its transparent parts
 * come out white. The file is deleted afterwards even if it could not be read.
 */
#include "output/output_services.h"

#include <QPainter>

#include "common/colors.h"
#include "common/paths.h"
#include "common/program_state.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/files/files.h"
#include "platform/toolkit/screen.h"

namespace output {

frmPrint::frmPrint() {
  setWindowTitle("Quillmoor");
  resize(800, 600);
}

void frmPrint::Form_Load() {
  toolkit::CenterForm(*this);
  const QString file = files::AppPathJoin("\\TempFiles\\Prnt.png");
  QImage img(file);
  if (!img.isNull()) {
    picture_ = QImage(img.size(), QImage::Format_RGB32);
    picture_.fill(Qt::white);
    QPainter p(&picture_);
    p.drawImage(0, 0, img);
  }
  files::DeleteFile(file);
}

}  // namespace output
