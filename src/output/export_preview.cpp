// The export form as a picture viewer: the preview drawing, the samples, the format label,
// the drop shadow, the form's own file dialog and the controls beside the menus.
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <cmath>

#include "common/vb_math.h"
#include "output/export_preview_rules.h"
#include "output/frm_save.h"
#include "output/sample_extract.h"
#include "output/sample_resources.h"
#include "platform/toolkit/screen.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/files/files.h"
#include "platform/gdi/dc.h"

namespace output {
namespace {

// Runs `draw` with a device context over the picture box's persistent image.
template <typename Draw>
void WithDC(toolkit::PictureBox& box, Draw draw) {
  const gdi::HDC dc = gdi::CreateDCOverImage(&box.Image());
  draw(dc);
  // The context is released before the repaint is requested, so nothing still holds the image when
  // the box shows it.
  gdi::DeleteDC(dc);
  box.update();
}

}  // namespace

// Gathers the current menu and control settings and redraws the whole box from them. It loads
// nothing and returns if there is no picture object, so handlers may call it at any time once the
// controls exist.
void frmSave::RenderPreview() {
  if (!workImage_) return;
  // The shadow's offset in pixels grows with its blur: medium stores 4 in the tag, which gives 6
  // here.
  const int s = common::VbRound(LeadingNumber(toolkit::Tag(mnuShadowDepth[0])) + 2);
  const QPoint m = MirrorFactors(FirstChecked(mnuMirror, {0, 1, 2}));
  const float sign = mnuSubOpts[5]->isChecked() ? -1.0f : 1.0f;
  // Entry 2 is 30 degrees, or -30 with negative angles on; no selection counts as 0.
  const float angle = 15.0f * std::max(0, cboAngle->ListIndex()) * sign;
  const float light = static_cast<float>(LeadingNumber(toolkit::Tag(mnuLight[0])));
  const int SW = PicOriginal->width(), SH = PicOriginal->height();

  // Both stay 0 for an empty picture.
  int32_t W = 0, H = 0;
  auto& img = *workImage_;
  if (img.Width() > 0 && img.Height() > 0) {
    switch (FirstChecked(mnuScalePop, {0, 1, 2, 3, 4})) {
      case 0: img.ScaleImage(SW, SH, W, H, 1); break;
      case 1: img.ScaleImage(SW, SH, W, H, 0); break;
      case 2: img.ScaleImage(img.Width() / 2, img.Height() / 2, W, H, 0); break;
      case 3:
        img.ScaleImage(common::VbRound(img.Width() * 1.5), common::VbRound(img.Height() * 1.5), W, H, 0);
        break;
      case 4: W = img.Width(), H = img.Height(); break;
      default: break;
    }
  }
  // Item 1, top left, is left out of the list because it is PreviewCorner's default.
  const QPoint at = PreviewCorner(FirstChecked(mnuPosSub, {0, 2, 3, 4}), SW, SH, W, H);

  // Clears the earlier drawing, including tile samples, before anything new goes in.
  PicOriginal->Cls();
  if (shadowImage_) {
    // The painter lives only in this block and so ends before WithDC opens a device context on the
    // same image.
    QPainter p(&PicOriginal->Image());
    p.setPen(palette().color(QPalette::WindowText));
    const int lineHeight = p.fontMetrics().height();
    int y = 5;
    for (const char* line : {"See c32bppDIB.CreateDropShadow for more ", "Color, Opacity, Blur Effect, ",
                             "  and X,Y Position are adjustable"}) {
      // drawText takes the baseline, so the ascent is added to the top of the line.
      p.drawText(20, y + p.fontMetrics().ascent(), QString::fromLatin1(line));
      y += lineHeight;
    }
  }
  const int opacity = common::VbRound(LeadingNumber(txtOpacity->text()));
  const int gray = common::VbRound(LeadingNumber(toolkit::Tag(mnuGrayScale->menuAction())));
  // The shadow is drawn first so that the picture covers it. Both get the same size, mirror and
  // angle; only the shadow's middle is moved by s. At (0, 0) with W = 200 the picture's middle is
  // x = 100 and a medium shadow's 106.
  WithDC(*PicOriginal, [&](gdi::HDC dc) {
    if (shadowImage_)
      shadowImage_->Render(dc, at.x() + W / 2 + s, at.y() + H / 2 + s, m.x() * W, m.y() * H, 0, 0, 0, 0, 55, true,
                           true, nullptr, -1, light, angle, true);
    img.Render(dc, at.x() + W / 2, at.y() + H / 2, m.x() * W, m.y() * H, 0, 0, 0, 0, opacity, true, true, nullptr,
               gray, light, angle, true);
  });
}

// With keepCurrent the picture stays and only the label and drawing are refreshed; without it the
// selected sample is loaded first. `redraw` counts only when there is no shadow, because
// MakeShadow redraws in any case.
void frmSave::ShowLoadedImage(bool redraw, bool keepCurrent) {
  EnsureLoaded();
  if (!keepCurrent) {
    // -1 means nothing is selected and keeps the picture. The list counts from 0 but resource
    // names from 1, hence the position + 1 below.
    const int position = cboType->ListIndex();
    if (optSource[0]->isChecked()) {
      QString name;
      if (position == kBrowseSample)
        name = ShowFileDialog(false, "Select Image", QString(), false);
      else if (position >= 0)
        name = files::JoinPath(files::ExeFolder(), SampleFileName(position));
      // A name that cannot be opened keeps the picture; one that opens replaces it.
      if (!name.isEmpty() && files::FileExists(name))
        workImage_->LoadPicture_File(name.toStdString(), 256, 256, position == kBrowseSample, 32);
    } else if (position == kBrowseSample) {
      // Browsing works only with files, so the source button is switched and its handler is left
      // to start the load again; going on here would do the work twice.
      optSource[0]->SetValue(true);
      return;
    } else if (position >= 0 && position < kSampleResources) {
      // A resource that cannot be read keeps the picture, as a missing file does.
      workImage_->LoadPicture_Resource(SampleResourceName(position + 1), kSampleList[static_cast<size_t>(position)].kind,
                                       SampleResourceRoot().toStdString(), 256, 256, 0, 0, 32);
    }
  }
  const auto& img = *workImage_;
  lblType->SetCaption(FormatLabel(img.ImageType(), img.Alpha(), img.Width(), img.Height()));
  if (shadowImage_)
    MakeShadow();
  else if (redraw)
    RenderPreview();
}

// Rebuilds the shadow from the current picture and menu marks, then redraws. It has to run again
// after each change of picture, color or depth, as the shadow is a separate bitmap.
void frmSave::MakeShadow() {
  EnsureLoaded();
  const int32_t blur = ShadowBlur(FirstChecked(mnuShadowDepth, {0, 2, 1}));
  // RenderPreview takes the shadow's offset from this tag, so it is stored before the redraw
  // below.
  toolkit::SetTag(mnuShadowDepth[0], QString::number(blur));
  const uint32_t color = ShadowColor(FirstChecked(mnuShadowColor, {0, 1, 2, 3}));
  shadowImage_ = workImage_->CreateDropShadow(blur, static_cast<int32_t>(color));
  // An empty bitmap is dropped, so that a non-null shadowImage_ can be taken as drawable.
  if (shadowImage_ && shadowImage_->Width() <= 0) shadowImage_.reset();
  // Shares the picture's GDI+ token; it is 0 while none exists.
  if (shadowImage_) shadowImage_->SetGdiToken(workerGdipToken_);
  RenderPreview();
}

void frmSave::ExtractSampleImages() {
  // The qualifier is needed: inside the class, the plain name would find this method itself.
  const QString error = output::ExtractSampleImages(files::ExeFolder(), SampleResourceRoot());
  if (!error.isEmpty())
    dialogs::MsgBox(error, dialogs::MsgBoxButtons::OK, dialogs::MsgBoxIcon::Information, "Oops....", this);
}

// Returns an empty string when the user cancels, which callers take as "do nothing". Choosing a
// path neither reads nor writes the picture.
QString frmSave::ShowFileDialog(bool saveDialog, const QString& title, const QString& defaultExt, bool oneType) {
  const QString filter = oneType ? OneTypeFilter(defaultExt) : OpenFilter(workImage_ && workImage_->isGDIplusEnabled());
  const dialogs::FileDialogRequest request{title, QString(), filter, defaultExt, QString()};
  if (saveDialog) {
    const auto chosen = dialogs::GetSaveFileName(request, this);
    return chosen ? chosen->path : QString();
  }
  return dialogs::GetOpenFileName(request, this).value_or(QString());
}

void frmSave::cboAngle_Click() {
  if (cboType->ListIndex() < 0) return;
  const int p = cboAngle->ListIndex();
  // Without GDI+, the first choice between the two end entries goes through chkBiLinear_Click,
  // which may set the tag this test reads. Either way there is one redraw.
  if (!workImage_->isGDIplusEnabled() && toolkit::Tag(chkBiLinear).isEmpty() && p > 0 &&
      p < cboAngle->ListCount() - 1)
    chkBiLinear_Click();
  else
    RenderPreview();
}

void frmSave::cboType_Click() { ShowLoadedImage(true, false); }

void frmSave::chkBiLinear_Click() {
  EnsureLoaded();
  const int p = cboAngle->ListIndex();
  if (chkBiLinear->Value() == 1 && toolkit::Tag(chkBiLinear).isEmpty() && !workImage_->isGDIplusEnabled() && p > 0 &&
      p < cboAngle->ListCount() - 1)
    toolkit::SetTag(chkBiLinear, "noMsg");
  // Interpolation is a setting of the picture object, so it must change before the redraw to show.
  workImage_->SetHighQualityInterpolation(chkBiLinear->Value() != 0);
  RenderPreview();
}

void frmSave::cmdbitblt_Click() {
  picActual->SetBackColor(0x404040);
  QPainter p(&picActual->Image());
  p.drawImage(0, 0, PicOriginal->Image());
  // Painting is ended before the box is told to repaint from the image.
  p.end();
  picActual->update();
}

void frmSave::txtOpacity_Validate() {
  if (txtOpacity->text() == toolkit::Tag(txtOpacity)) return;
  toolkit::SetTag(txtOpacity, txtOpacity->text());
  RenderPreview();
}

void frmSave::PasteFromClipboard() {
  EnsureLoaded();
  int32_t count = 0;
  // Copied files are tried first and clipboard picture data only if that fails, so the message
  // appears only when both fail.
  if (!workImage_->LoadPicture_PastedFiles(1, 256, 256, false, 32, count) && !workImage_->LoadPicture_ClipBoard()) {
    dialogs::MsgBox("Failed to load whatever was placed in the clipboard", dialogs::MsgBoxButtons::OK,
                    dialogs::MsgBoxIcon::Information, QString(), this);
    return;
  }
  // An existing shadow belongs to the previous picture and must be rebuilt.
  if (shadowImage_)
    MakeShadow();
  else
    RenderPreview();
  // The picture has just been drawn, so redraw is false; without a shadow this only renews the
  // format label.
  ShowLoadedImage(false, true);
}

// Returns false when there is no data or nothing could be loaded; the view and label are refreshed
// only after a successful load.
bool frmSave::DropOnPreview(const QMimeData* data) {
  EnsureLoaded();
  if (!data || !workImage_->LoadPicture_DropedFiles(data, 1, 256, 256, false, 32)) return false;
  if (shadowImage_)
    MakeShadow();
  else
    RenderPreview();
  ShowLoadedImage(false, true);
  return true;
}

void frmSave::keyReleaseEvent(QKeyEvent* event) {
  // Acts on the release of V while Ctrl is still held. The base class gets the event as well.
  if (event->key() == Qt::Key_V && (event->modifiers() & Qt::ControlModifier)) PasteFromClipboard();
  toolkit::Form::keyReleaseEvent(event);
}

bool frmSave::eventFilter(QObject* watched, QEvent* event) {
  if (watched == PicOriginal) {
    if (event->type() == QEvent::DragEnter) {
      auto* e = static_cast<QDragEnterEvent*>(event);
      // Qt delivers the later Drop only if the drag was accepted here, so drags without URLs are
      // turned away at this point.
      if (e->mimeData()->hasUrls()) e->acceptProposedAction();
      return true;
    }
    if (event->type() == QEvent::Drop) {
      auto* e = static_cast<QDropEvent*>(event);
      DropOnPreview(e->mimeData());
      e->acceptProposedAction();
      return true;
    }
  }
  return toolkit::Form::eventFilter(watched, event);
}

}  // namespace output
