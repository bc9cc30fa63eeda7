#include "output/output_services.h"

#include <QImageWriter>
#include <QPainter>
#include <memory>

#include "common/colors.h"
#include "common/paths.h"
#include "common/program_state.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/files/files.h"
#include "platform/toolkit/screen.h"

namespace output {
namespace {
QString HandOverFile() { return files::AppPathJoin("\\TempFiles\\picsavezero.BMP"); }

QString FilterFor(bool pngOnly, bool transparent) {
  if (pngOnly) return "PNG (*.png)";
  if (transparent) return "PNG (*.png);;JPG (*.jpg);;GIF (*.gif);;Bitmap (*.bmp)";
  return "JPG (*.jpg);;PNG (*.png);;GIF (*.gif);;Bitmap (*.bmp)";
}
}  // namespace

frmSave::frmSave() {
  picActual = new toolkit::PictureBox(this);
  cmdLoadfile = new toolkit::CommandButton(this, "Load File");
  cmdTransparent = new toolkit::CommandButton(this, "Transparent Picture");
  cmdSave = new toolkit::CommandButton(this, "Save");
  connect(cmdLoadfile, &toolkit::CommandButton::Click, this, &frmSave::cmdLoadfile_Click);
  connect(cmdTransparent, &toolkit::CommandButton::Click, this, &frmSave::cmdTransparent_Click);
  connect(cmdSave, &toolkit::CommandButton::Click, this, &frmSave::cmdSave_Click);
}

void frmSave::cmdLoadfile_Click() {
  picActual->SetSize(1, 1);
  loaded_ = false;
  const QString file = HandOverFile();
  if (!files::FileExists(file)) return;
  QImage img(file);
  if (!img.isNull()) {
    picActual->SetPicture(img, true);
    loaded_ = true;
  }
  files::DeleteFile(file);
}

void frmSave::cmdTransparent_Click() {
  image_ = loaded_ ? picActual->Image().convertToFormat(QImage::Format_ARGB32) : QImage();
  const auto& P = common::Program();
  if (image_.isNull() || !P.SaveTransparent) return;
  const QRgb key = common::OleToRgb(P.SaveKeyColor) & 0xFFFFFF;
  for (int y = 0; y < image_.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
    for (int x = 0; x < image_.width(); ++x)
      if ((row[x] & 0xFFFFFF) == key) row[x] = key;  // alpha 0
  }
}

void frmSave::cmdSave_Click() {
  auto& P = common::Program();
  QString target = P.SavePath;
  if (P.AskSaveName) {
    auto chosen = dialogs::GetSaveFileName({"Save As", P.LastSaveName, FilterFor(P.SavePngOnly, P.SaveTransparent),
                                            "JPG", QString()},
                                           this);
    if (!chosen) return;
    P.SavePath = *chosen;
    target = *chosen;
  }
  const QString ext = common::GetFileExtension(target);
  static const QStringList known = {"png", "bmp", "gif", "jpg", "tga"};
  if (!known.contains(ext)) return;
  QImage out = image_;
  if (ext != "png" && !out.isNull()) {
    // Formats without alpha get the picture as composed.
    out = out.convertToFormat(QImage::Format_RGB32);
  }
  QImageWriter writer(target, ext == "jpg" ? "jpeg" : ext.toLatin1());
  const bool ok = !out.isNull() && writer.canWrite() && writer.write(out);
  if (ok) {
    P.SavedFilePath = target;
    P.NothingToSave = true;
  } else {
    dialogs::MsgBox(ext.toUpper() + " failed to be created", dialogs::MsgBoxButtons::OK,
                    dialogs::MsgBoxIcon::Exclamation, "Failure", this);
    P.NothingToSave = false;
  }
}

void RunSaveConverter() {
  auto worker = std::make_unique<frmSave>();
  worker->Load();
  worker->cmdLoadfile->Press();
  worker->cmdTransparent->Press();
  worker->cmdSave->Press();
  worker->Unload();
}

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
