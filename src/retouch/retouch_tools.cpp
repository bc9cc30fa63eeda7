// The tools of the retouch dialog: choosing a tool, the step and reset buttons, drawing the
// current entry through the colour matrix (the preview and the full-size result), sepia,
// the hue strip, and the key-colour restore through the 20 x 20 probe.
#include <QApplication>
#include <QPainter>

#include "common/program_state.h"
#include "retouch/frm_colormatrix1.h"
#include "retouch/matrix_drawing.h"
#include "retouch/pixel_tones.h"
#include "retouch/pixel_transfer.h"
#include "retouch/retouch_colors.h"

namespace retouch {


// Call after each change of Adjust; the labels and reset buttons hold no state of their own.
void frmcolormatrix1::SyncLabels() {
  for (int i = 0; i <= 6; ++i) lblControlv[i]->SetCaption(QString::fromStdString(Adjust.ValueLabel(i)));
  for (int i = 0; i <= 7; ++i) cmdReset[i]->setEnabled(Adjust.ResetEnabled(i));
}

// Carries out a close that was asked for during a computation. The handlers call this last,
// because Unload may end the dialog.
void frmcolormatrix1::EndBusy() {
  RetouchBusy = false;
  if (closeAsked_) {
    closeAsked_ = false;
    Unload();
  }
}

// Keeps the last scaled entry, so that repeated steps on one picture do not scale it again. The
// image's cache key changes with its content, and the rectangle with the view, so either one
// renews the copy.
QImage frmcolormatrix1::ScaledEntry(const IntRect& r) {
  const QImage& entry = Undo.Current();
  if (scaledKey_ != entry.cacheKey() || !(scaledRect_ == r)) {
    scaled_ = entry.size() == QSize(r.width, r.height)
                  ? entry
                  : entry.scaled(r.width, r.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaledKey_ = entry.cacheKey();
    scaledRect_ = r;
  }
  return scaled_;
}

// Finds out what the key colour has become by sending the probe through the same adjustment, then
// turns that colour back into the key in the result. The probe must hold the key colour on entry;
// the last line restores it there for the next call.
void frmcolormatrix1::KeyRestore(QImage& result, const std::function<void(QImage&)>& adjust) {
  QImage& probe = pictransparency->Image();
  adjust(probe);
  const uint32_t c = ToOle(probe.pixel(10, 10));
  const uint32_t key = common::Program().RetouchKeyColor;
  ReplaceImageColor(result, c, key);
  ReplaceImageColor(probe, c, key);
}

// Composes the preview on the hidden picActual and hands it to the view in one piece. PreviewRect
// is kept for the crop handlers, which use it as the frame's limits.
void frmcolormatrix1::RenderPreview() {
  picActual->SetSize(picDisplay->width(), picDisplay->height());
  picActual->Cls();
  const IntRect r = FitRect(Undo.Current().width(), Undo.Current().height(), picActual->width(), picActual->height());
  PreviewRect = r;
  QImage& preview = picActual->Image();
  if (r.width > 0 && r.height > 0) {
    // Scaling comes before the matrix, so only as many pixels are computed as are shown.
    QPainter(&preview).drawImage(r.left, r.top, ThroughMatrix(ScaledEntry(r), Adjust.Matrix()));
  }
  if (common::Program().RetouchHasKey) {
    // Refills the probe with the key colour, whatever an earlier adjustment left there.
    pictransparency->SetBackColor(common::Program().RetouchKeyColor);
    const AdjustMatrix m = Adjust.Matrix();
    KeyRestore(preview, [&](QImage& probe) { probe = ThroughMatrix(probe, m); });
  }
  picDisplay->SetPicture(preview, false);
}

// The counterpart of RenderPreview at full size, with the same matrix and key treatment but no
// scaling.
void frmcolormatrix1::ApplyColorMatrix(const QImage& source, QImage& target) {
  target = ThroughMatrix(source, Adjust.Matrix());
  if (common::Program().RetouchHasKey) {
    const AdjustMatrix m = Adjust.Matrix();
    KeyRestore(target, [&](QImage& probe) { probe = ThroughMatrix(probe, m); });
  }
}

void frmcolormatrix1::ShowTempPicture() {
  picDisplay->Cls();
  const QImage& temp = PicTemp->Image();
  DrawFitted(temp, picDisplay->Image(), FitRect(temp.width(), temp.height(), picDisplay->width(), picDisplay->height()));
  picDisplay->update();
}

// Runs `tone` over the current entry at full size and, if there is a key colour, a second time
// over the probe. `tone` must therefore give the same result for the same colour each time.
QImage frmcolormatrix1::TonePass(const std::function<void(PixelArray2D&, const ColumnProgress&)>& tone) {
  PixelArray2D data = ReadPixels2D(Undo.Current());
  ProgressBar->setValue(0);  // before the maximum, which may have become smaller
  ProgressBar->setMaximum(data.width);
  tone(data, [this](int32_t done) {
    ProgressBar->setValue(done);
    // The computation holds up the event loop, so the bar is painted directly: every 32 columns
    // and at the end, since painting for each column would cost time.
    if (done % 32 == 0 || done == ProgressBar->maximum()) ProgressBar->repaint();
  });
  QImage result = PicturePixels2D(data, data.width, data.height).convertToFormat(QImage::Format_RGB32);
  if (common::Program().RetouchHasKey) {
    KeyRestore(result, [&](QImage& probe) {
      PixelArray2D p = ReadPixels2D(probe);
      // The probe is run with an empty progress function, so the bar stays at its end.
      tone(p, {});
      probe = PicturePixels2D(p, p.width, p.height).convertToFormat(QImage::Format_RGB32);
    });
  }
  return result;
}

// Starts from the current entry each time, so successive steps do not add up on an already toned
// picture.
void frmcolormatrix1::Sepia() {
  const float gamma = Adjust.Gamma();
  PicTemp->SetPicture(TonePass([gamma](PixelArray2D& data, const ColumnProgress& progress) {
    ToneSepia(data, gamma, progress);
  }));
  ShowTempPicture();
}

// Opens one tool: an open one is cancelled, the adjustments go back to their start, and the panel
// is shown with its first picture. Adjust is reset before the switch, because grey and sepia
// compute at once.
void frmcolormatrix1::cmdMasterControl_Click(int index) {
  if (RetouchBusy) return;
  // A disabled tool button marks the open tool. Its Cancel is pressed before RetouchBusy is set
  // below.
  for (const auto& [i, b] : cmdMasterControl)
    if (!b->isEnabled()) cmdCancel[i]->Press();
  // Reset Image, Undo, Redo and Update are blocked while a tool is open; button 4, Cancel, is left
  // alone.
  for (int i = 0; i <= 3; ++i) cmdMain[i]->setEnabled(false);
  cmdMasterControl[index]->setEnabled(false);
  ResetColorMatrix();
  huePicked_ = false;
  RetouchBusy = true;
  switch (index) {
    case 0:
      Fra[0]->show();
      PicTemp->SetPicture(QImage(picDisplay->size(), QImage::Format_RGB32));
      PicTemp->Cls();
      break;
    case 1:
    case 7:
      Fra[index]->show();
      PicTemp->SetPicture(picActual->Image());
      break;
    case 2:
      Fra[2]->show();
      PicTemp->SetSize(picActual->width(), picActual->height());
      PicTemp->Cls();
      break;
    case 3:
      // Held busy like the sepia steps: the first picture is a full-size computation too.
      Fra[3]->show();
      Sepia();
      break;
    case 4:
      Fra[4]->show();
      PicTemp->SetPicture(picActual->Image());
      // Grey has no steps, so its matrix is set and shown right away.
      Adjust.SetGrey();
      RenderPreview();
      break;
    case 6:
      ResetColorMatrix();
      Fra[6]->show();
      PicTemp->SetPicture(picActual->Image());
      OpenCrop();
      break;
    default: break;
  }
  SyncLabels();
  EndBusy();
}

// Adjust changes its value and reports what has to be drawn again. A click during a computation is
// dropped, not queued.
void frmcolormatrix1::cmdControl_Click(int index) {
  if (RetouchBusy) return;
  RetouchBusy = true;
  const AdjustEffect effect = Adjust.Step(index);
  SyncLabels();
  if (effect == AdjustEffect::Redraw) RenderPreview();
  else if (effect == AdjustEffect::Sepia) Sepia();
  EndBusy();
}

void frmcolormatrix1::cmdReset_Click(int index) {
  if (RetouchBusy) return;
  for (const auto& [i, h] : lblHand) h->hide();
  shpCrop->hide();
  const AdjustEffect effect = Adjust.Reset(index);
  SyncLabels();
  if (index == 6) huePicked_ = false;  // the view shows the entry as it is: nothing to commit
  if (effect == AdjustEffect::Redraw) RenderPreview();
  else if (effect == AdjustEffect::ReselectSepia) cmdMasterControl[3]->Press();
}

void frmcolormatrix1::picHueDemo_MouseDown(int x) {
  if (RetouchBusy) return;
  Adjust.EnableReset(6);
  SyncLabels();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  RetouchBusy = true;
  // One pixel is one degree: x = 0 gives -1, x = 60 gives 0 and x = 180 gives 2.
  const float hue = (static_cast<float>(x) - 60.0f) / 60.0f;
  PicTemp->SetPicture(TonePass([hue](PixelArray2D& data, const ColumnProgress& progress) {
    ToneColorize(data, hue, false, 0.5f, progress);
  }));
  huePicked_ = true;
  ShowTempPicture();
  // Takes back the wait cursor before EndBusy, which may unload the dialog.
  QApplication::restoreOverrideCursor();
  EndBusy();
}

}  // namespace retouch
