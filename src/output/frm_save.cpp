/*
 * Turns the hand-over bitmap into a saved file in three steps that must run in order: loading
 * fills picture_, the transparency step copies it into workImage_, and saving writes workImage_ in
 * the format of the target's extension. Options, paths and results travel through
 * common::Program(). Each step loads the form first if needed, and saving ends by unloading it.
 */
#include "output/frm_save.h"
#include "platform/toolkit/screen.h"

#include <QFile>

#include "common/program_state.h"
#include "output/save_target.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/files/files.h"
#include "platform/ole/loader.h"

namespace output {
namespace {
QString HandOverFile() { return files::AppPathJoin("\\TempFiles\\picsavezero.BMP"); }
}  // namespace

frmSave::frmSave() {
  setWindowTitle("c32bppDIB (Best Compiled)");
  picActual = new toolkit::PictureBox(this);
  picActual->hide();
  PicOriginal = new toolkit::PictureBox(this);
  lblTransparent = new toolkit::Label(this);
  cmdLoadfile = new toolkit::CommandButton(this, "Load File");
  cmdTransparent = new toolkit::CommandButton(this, "Transparent Picture");
  cmdSave = new toolkit::CommandButton(this, "Save");
  cmdLoadfile->setGeometry(8, 360, 60, 24);
  cmdTransparent->setGeometry(70, 360, 104, 24);
  cmdSave->setGeometry(176, 360, 46, 24);
  BuildPreviewControls();
  BuildMenus();
  connect(cmdLoadfile, &toolkit::CommandButton::Click, this, &frmSave::cmdLoadfile_Click);
  connect(cmdTransparent, &toolkit::CommandButton::Click, this, &frmSave::cmdTransparent_Click);
  connect(cmdSave, &toolkit::CommandButton::Click, this, &frmSave::cmdSave_Click);
}

frmSave::~frmSave() = default;

void frmSave::Form_Load() {
  cboAngle->Clear();
  // Steps of 15 from 0 to 360 give 25 entries, so entry i stands for 15 * i degrees: entry 6 is
  // 90.
  for (int angle = 0; angle <= 360; angle += 15) cboAngle->AddItem(QStringLiteral("Rotate %1 degrees").arg(angle));
  // The image must exist before the type is chosen below, since that choice draws it.
  workImage_ = std::make_unique<imaging::c32bppDIB>();
  mnuGray[8]->setChecked(true);
  toolkit::SetTag(mnuGrayScale->menuAction(), "-1");
  cboAngle->SetListIndex(0);
  cboType->SetListIndex(8);  // "PNG": tries the sample beside the program and draws it
}

void frmSave::EnsureLoaded() {
  // A button pressed on an unloaded form loads it first.
  if (!IsLoaded()) Load();
  // Covers a loaded form without an image, because the steps dereference workImage_ unchecked.
  if (!workImage_) workImage_ = std::make_unique<imaging::c32bppDIB>();
}

void frmSave::Form_Unload(bool& cancel) {
  (void)cancel;
  if (workerGdipToken_ == 0) return;
  // The image lets go of the token before the token is destroyed. Zeroing the member afterwards
  // makes a second unload return at once.
  if (workImage_) {
    workImage_->SetGdiToken(0);
    workImage_->DestroyGDIplusToken(workerGdipToken_);
  }
  workerGdipToken_ = 0;
}

void frmSave::cmdLoadfile_Click() {
  EnsureLoaded();
  // Dropped first, so a missing or undecodable file leaves picture_ null and not holding an
  // earlier picture.
  picture_.reset();
  picActual->SetSize(1, 1);
  picActual->Cls();
  const QString file = HandOverFile();
  if (!files::FileExists(file)) return;
  QFile in(file);
  if (in.open(QIODevice::ReadOnly)) {
    const QByteArray bytes = in.readAll();
    in.close();
    picture_ = ole::LoadPictureFromBytes(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                         static_cast<size_t>(bytes.size()));
    if (picture_) picActual->SetPicture(QImage::fromData(bytes), true);
  }
  // Also reached when opening or decoding failed, so a bad hand-over file is not left for the next
  // run.
  files::DeleteFile(file);
}

void frmSave::cmdTransparent_Click() {
  EnsureLoaded();
  const auto& P = common::Program();
  PicOriginal->SetBackColor(0x00FF00);
  workImage_->LoadPicture_StdPicture(picture_);
  if (P.SaveTransparent) workImage_->MakeTransparent(P.SaveKeyColor, false);
  lblTransparent->SetCaption(P.SaveTransparent ? "True" : "False");
  PicOriginal->SetSize(std::max(1, workImage_->Width()), std::max(1, workImage_->Height()));
  // The current image has to be kept: otherwise the sample chosen in cboType would replace the
  // picture about to be saved.
  ShowLoadedImage(true, true);
}

void frmSave::cmdSave_Click() {
  EnsureLoaded();
  auto& P = common::Program();
  written_ = false;
  QString target;
  if (P.AskSaveName) {
    const auto chosen = dialogs::GetSaveFileName(
        {"Save As", P.LastSaveName, SaveFilter(P.SavePngOnly, P.SaveTransparent), "JPG", QString()}, this);
    // After Cancel the target stays empty: nothing is written, no message appears, and SavePath
    // and NothingToSave keep their values.
    if (chosen && !chosen->path.isEmpty()) {
      target = WithDefaultExtension(chosen->path, chosen->typeExtension);
      P.SavePath = target;
    }
  } else {
    target = P.SavePath;
  }
  const SaveFormat format = target.isEmpty() ? SaveFormat::None : FormatOfExtension(LastComponentExtension(target));
  if (format != SaveFormat::None) {
    auto& image = *workImage_;
    const std::string path = target.toStdString();
    bool ok = false;
    switch (format) {
      case SaveFormat::Png:
        image.PngPropertySet(-1);
        ok = image.SaveToFile_PNG(path, false);
        break;
      case SaveFormat::Bmp: ok = image.SaveToFile_Bitmap(path, false, 0x0000FF, false); break;
      case SaveFormat::Gif: ok = image.SaveToFile_GIF(path, true, 200, false); break;
      case SaveFormat::Jpg: ok = image.SaveToFile_JPG(path, 70, 0xFFFFFF, false); break;
      case SaveFormat::Tga: ok = image.SaveToFile_TGA(path, false, false, false, false); break;
      case SaveFormat::None: break;
    }
    written_ = ok;
    if (ok) {
      P.SavedFilePath = target;
      P.NothingToSave = true;
    } else {
      dialogs::MsgBox(FailureText(format), dialogs::MsgBoxButtons::OK, dialogs::MsgBoxIcon::Exclamation, "Failure",
                      this);
      P.NothingToSave = false;
    }
  }
  // Runs on every outcome: written, failed or no target.
  Unload();
}

bool RunSaveConverter() {
  auto worker = std::make_unique<frmSave>();
  worker->Load();
  worker->cmdLoadfile->Press();
  worker->cmdTransparent->Press();
  worker->cmdSave->Press();
  worker->Unload();
  // Unloading does not touch written_, and the worker lives until this function returns, so the
  // result can still be read here.
  return worker->Written();
}

}  // namespace output
