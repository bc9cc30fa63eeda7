// The retouch dialog as a whole: opening, the undo stack with the commit and discard of a
// tool panel, the top bar and the hand-back of the picture shown.
#include <QCoreApplication>

#include "common/program_state.h"
#include "output/frm_save.h"
#include "platform/files/files.h"
#include "platform/toolkit/screen.h"
#include "retouch/frm_colormatrix1.h"
#include "retouch/matrix_drawing.h"
#include "retouch/retouch_colors.h"

namespace retouch {

// Each lambda copies its index with i = i, because the loop's own variables are gone by the time a
// control fires.
void frmcolormatrix1::ConnectControls() {
  for (const auto& [i, b] : cmdMain) connect(b, &toolkit::CommandButton::Click, this, [this, i = i] { cmdMain_Click(i); });
  for (const auto& [i, b] : cmdOK) connect(b, &toolkit::CommandButton::Click, this, [this, i = i] { cmdOK_Click(i); });
  for (const auto& [i, b] : cmdCancel)
    connect(b, &toolkit::CommandButton::Click, this, [this, i = i] { cmdCancel_Click(i); });
  for (const auto& [i, b] : cmdMasterControl)
    connect(b, &toolkit::CommandButton::Click, this, [this, i = i] { cmdMasterControl_Click(i); });
  for (const auto& [i, b] : cmdControl)
    connect(b, &toolkit::CommandButton::Click, this, [this, i = i] { cmdControl_Click(i); });
  for (const auto& [i, b] : cmdReset) connect(b, &toolkit::CommandButton::Click, this, [this, i = i] { cmdReset_Click(i); });
  connect(picHueDemo, &toolkit::PictureBox::MouseDown, this,
          [this](Qt::MouseButton, Qt::KeyboardModifiers, int x, int) { picHueDemo_MouseDown(x); });
  for (const auto& [i, h] : lblHand) {
    connect(h, &CropHandle::HandleDown, this, [this, i = i](Qt::MouseButton b, int x, int y) { lblHand_MouseDown(i, b, x, y); });
    connect(h, &CropHandle::HandleMove, this, [this, i = i](Qt::MouseButtons b, int x, int y) { lblHand_MouseMove(i, b, x, y); });
    connect(h, &CropHandle::HandleUp, this, [this, i = i](Qt::MouseButton) { lblHand_MouseUp(i); });
  }
  connect(picDisplay, &toolkit::PictureBox::MouseDown, this,
          [this](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) { picDisplay_MouseDown(x, y); });
  connect(picDisplay, &toolkit::PictureBox::MouseMove, this,
          [this](Qt::MouseButtons b, Qt::KeyboardModifiers, int x, int y) { picDisplay_MouseMove(b, x, y); });
  connect(picDisplay, &toolkit::PictureBox::MouseUp, this,
          [this](Qt::MouseButton b, Qt::KeyboardModifiers, int, int) { picDisplay_MouseUp(b); });
}

// LoadSourcePicture runs last: it fills the undo stack, resets the adjustments again and renders
// the first preview, so the controls are arranged and captioned by then.
void frmcolormatrix1::Form_Load() {
  toolkit::CenterForm(*this);
  TwipsX = static_cast<int16_t>(toolkit::TwipsPerPixelX());
  TwipsY = static_cast<int16_t>(toolkit::TwipsPerPixelY());
  ResetColorMatrix();
  ArrangeControls();
  ApplyLanguage();
  LoadSourcePicture();
}

void frmcolormatrix1::Form_Unload(bool& cancel) {
  // A close while an adjustment is being computed waits for it to end.
  if (RetouchBusy) {
    closeAsked_ = true;
    cancel = true;
  }
}

void frmcolormatrix1::ShowSize(int width, int height) {
  lblpicsize->SetCaption(QString::number(width) + " X " + QString::number(height));
}

// Returns the dialog to "no adjustment": crop frame and handles hidden, Adjust cleared. The seven
// value labels are read from Adjust after its reset, otherwise they would still show the old
// steps. The undo stack is not touched.
void frmcolormatrix1::ResetColorMatrix() {
  for (const auto& [i, h] : lblHand) h->hide();
  shpCrop->hide();
  Adjust.ResetColorMatrix();
  for (int i = 0; i <= 6; ++i) lblControlv[i]->SetCaption(QString::fromStdString(Adjust.ValueLabel(i)));
}

// Enabling tool button 6 also ends the crop state, since CropActive reads that button. Only top
// bar buttons 0 to 3 are enabled here; Cancel (4) is left as it is.
void frmcolormatrix1::EnableToolButtons() {
  for (const auto& [i, b] : cmdMasterControl) b->setEnabled(true);
  for (int i = 0; i <= 3; ++i) cmdMain[i]->setEnabled(true);
}

bool frmcolormatrix1::CropActive() const { return !cmdMasterControl[6]->isEnabled(); }

// Chooses the picture to work on from the retouch contract, decides whether cropping is offered,
// and starts the undo stack with that picture as its first content.
void frmcolormatrix1::LoadSourcePicture() {
  const auto& P = common::Program();
  bool crop = P.RetouchTarget == 0 && P.RetouchTemplateMode == 0;
  const QSize background = s_.PicOriginal ? s_.PicOriginal->Image().size() : QSize();
  // The product is formed in 64 bits so a very large background cannot overflow it.
  const int64_t area = static_cast<int64_t>(background.width()) * background.height();
  // Cropping needs a background of at least 224 pixels each way and more than MinPixels + 10000
  // pixels in area; 224 x 224 is 50176 pixels, so it passes only while MinPixels is below 40176.
  // Without a background the default QSize is -1 x -1 and the width test hides the tool.
  if (!(area > P.MinPixels + 10000 && background.width() > 223 && background.height() > 223)) crop = false;
  cmdMasterControl[6]->setVisible(crop);

  QImage received;
  if (P.RetouchTarget == 0) {
    if (s_.PicOriginal) received = s_.PicOriginal->Image();
  } else if (s_.RegionPicture) {
    received = *s_.RegionPicture;
  }
  if (received.isNull()) {
    // Nothing to retouch: an empty picture of the key colour stands in, so no tool fails.
    received = QImage(1, 1, QImage::Format_RGB32);
    received.fill(OleColorRgb(P.RetouchKeyColor));
  }
  // The picture enters the undo stack as RGB32, so any alpha channel is dropped here.
  Undo.Open(received.convertToFormat(QImage::Format_RGB32));
  ShowSize(Undo.Current().width(), Undo.Current().height());
  ResetColorMatrix();
  RenderPreview();
}

// Closes a tool panel and makes its adjustment a new undo entry. The reset comes last because it
// clears the settings the commit is based on. Nothing happens while an adjustment is still being
// computed.
void frmcolormatrix1::cmdOK_Click(int index) {
  if (RetouchBusy) return;
  EnableToolButtons();
  Fra[index]->hide();
  switch (index) {
    case 2:
      // Without a picked hue there is nothing to commit (PicTemp would hold a blank view).
      if (huePicked_) Undo.Commit(PicTemp->Image());
      break;
    case 3: Undo.Commit(PicTemp->Image()); break;
    case 6: ApplyCrop(); break;
    // The colour tools are computed afresh from the current undo entry at its own size, so what is
    // committed is not the scaled preview.
    case 0: case 1: case 4: case 7: {
      QImage result;
      ApplyColorMatrix(Undo.Current(), result);
      Undo.Commit(result);
      break;
    }
    // Panel 5 ends here: its OK button closes the panel without committing anything.
    default: break;
  }
  huePicked_ = false;
  ResetColorMatrix();
}

// Dropping a panel leaves the undo stack alone, so redrawing its current entry is enough to remove
// the trial adjustment from the view.
void frmcolormatrix1::cmdCancel_Click(int index) {
  if (RetouchBusy) return;
  EnableToolButtons();
  Fra[index]->hide();
  huePicked_ = false;
  ResetColorMatrix();
  RenderPreview();
  ShowSize(Undo.Current().width(), Undo.Current().height());
}

void frmcolormatrix1::cmdMain_Click(int index) {
  if (RetouchBusy) return;
  // Adjustments not yet confirmed with OK are dropped before every action, Update included, so
  // only committed entries can be handed back.
  ResetColorMatrix();
  switch (index) {
    case 0:
      Undo.ResetImage();
      RenderPreview();
      ShowSize(Undo.Current().width(), Undo.Current().height());
      break;
    case 1:
    case 2:
      // At either end of the stack the move returns false, and view and size label stay as they
      // are.
      if (index == 1 ? Undo.Undo() : Undo.Redo()) {
        RenderPreview();
        ShowSize(Undo.Current().width(), Undo.Current().height());
      }
      break;
    case 3:
      // The picture is handed back before the form is unloaded, while the undo stack is still in
      // use.
      HandBack();
      Unload();
      break;
    case 4: Unload(); break;
    default: break;
  }
}

// Writes the current entry into the caller's surfaces and, for a picture with a key colour, passes
// it to the save converter through a temporary bitmap. RetouchResult is set first, so it reports
// an update even when the bitmap cannot be written.
void frmcolormatrix1::HandBack() {
  auto& P = common::Program();
  const QImage E = Undo.Current();
  P.RetouchResult = -1;
  // RetouchSprite, not RetouchTarget, decides where the picture goes: non-zero replaces the region
  // picture, zero replaces the background.
  if (P.RetouchSprite != 0) {
    if (s_.RegionPicture) *s_.RegionPicture = E;
  } else {
    if (s_.PicOriginal) s_.PicOriginal->SetPicture(E);
    if (s_.picActual) {
      // The composed picture takes the new size, and the canvas size is then read back from the
      // control, so the order of these lines matters.
      s_.picActual->SetSize(E.width(), E.height());
      P.CanvasHeight = s_.picActual->height();
      P.CanvasWidth = s_.picActual->width();
    }
  }
  if (!P.RetouchHasKey) return;
  const QString scratch = files::AppPathJoin("\\TempFiles");
  files::CreateFolder(scratch);
  P.SavePath = P.RetouchFile.trimmed();
  const QString handOver = files::JoinPath(scratch, "picsavezero.BMP");
  // A bitmap left by an earlier run is removed first, so a failed save cannot leave an old picture
  // to be converted.
  files::DeleteFile(handOver);
  if (!E.convertToFormat(QImage::Format_RGB888).save(handOver, "BMP")) {
    // The worker would report a missing picture; the file keeps its old picture.
    return;
  }
  // These program-wide settings are the converter's input together with SavePath, so they must be
  // in place before it is run.
  P.SaveKeyColor = P.RetouchKeyColor;
  P.AskSaveName = false;
  P.SavePngOnly = false;
  P.SaveTransparent = true;
  output::RunSaveConverter();
}

// The dialog and its undo stack live only for this call. The pointers in surfaces must stay valid
// until it returns, because Update writes through them.
void ShowRetouchDialog(const RetouchSurfaces& surfaces) {
  frmcolormatrix1 dialog(surfaces);
  dialog.ShowModal();
  dialog.Unload();
}

}  // namespace retouch
