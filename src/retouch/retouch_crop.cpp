// The Crop tool of the retouch dialog: the frame over the dimmed picture, its eight
// handles, moving the frame, and the cut into a new undo entry.
#include <QPainter>
#include <algorithm>

#include "common/vb_math.h"
#include "platform/toolkit/screen.h"
#include "retouch/frm_colormatrix1.h"
#include "retouch/matrix_drawing.h"

namespace retouch {

using common::VbRound;

namespace {

// The rectangle in the view that the entry fills. Frame coordinates are view pixels and mean
// something only together with this rectangle.
IntRect Fit(const QImage& entry, const QWidget* view) {
  return FitRect(entry.width(), entry.height(), view->width(), view->height());
}

}  // namespace

// Sets up the frame first, then the size label, the dimmed picture and the handles, which are all
// derived from it. Handles and outline become visible last, when they are in place.
void frmcolormatrix1::OpenCrop() {
  const QImage& entry = Undo.Current();
  const IntRect fit = Fit(entry, picDisplay);
  // The opening factor depends on the received picture where there is one, not on the current
  // entry, which may already be cropped.
  const QSize received = s_.PicOriginal ? s_.PicOriginal->Image().size() : entry.size();
  Crop = OpenCropFrame(fit, CropOpeningFactor(received.width(), received.height()));
  // After an earlier crop the factor can open a frame below the 200-picture-pixel minimum
  // the handles keep; open it at that minimum instead (within the shown picture).
  const double m = CropMinimumSide(entry.width(), fit);
  // The widened frame is centred again. With the picture shown 600 wide from 10 and a minimum of
  // 150, a frame 100 wide becomes 150 wide at 225 + 10 = 235.
  if (Crop.width < m) {
    Crop.width = static_cast<float>(std::min<double>(m, fit.width));
    Crop.left = (fit.width - Crop.width) / 2 + fit.left;
  }
  if (Crop.height < m) {
    Crop.height = static_cast<float>(std::min<double>(m, fit.height));
    Crop.top = (fit.height - Crop.height) / 2 + fit.top;
  }
  ShowCropSize();
  DrawCropPreview();
  PlaceCropHandles();
  for (const auto& [i, h] : lblHand) h->show();
  shpCrop->show();
}

// Scales the frame from view pixels to picture pixels: for an entry 2000 wide shown 500 wide, a
// frame of 250 means 1000.
void frmcolormatrix1::ShowCropSize() {
  const QImage& entry = Undo.Current();
  const IntRect fit = Fit(entry, picDisplay);
  // An empty rectangle would make the divisors below zero.
  if (fit.width <= 0 || fit.height <= 0) return;
  ShowSize(VbRound(entry.width() * static_cast<double>(Crop.width) / fit.width),
           VbRound(entry.height() * static_cast<double>(Crop.height) / fit.height));
}

// Has to run after each change of Crop: it moves the handles and the outline and also renews
// cropRegion_, the area in which picDisplay_MouseDown accepts a drag.
void frmcolormatrix1::PlaceCropHandles() {
  const int half = VbRound(lblHand[0]->width() / 2.0);
  const float l = Crop.left, t = Crop.top, r = Crop.left + Crop.width, b = Crop.top + Crop.height;
  const float mx = Crop.left + Crop.width / 2, my = Crop.top + Crop.height / 2;
  const QPointF points[8] = {{l, t}, {mx, t}, {r, t}, {r, my}, {r, b}, {mx, b}, {l, b}, {l, my}};
  // A handle is moved by its corner, so half its size is taken off to centre it on its point.
  for (int i = 0; i < 8; ++i) lblHand[i]->move(VbRound(points[i].x()) - half, VbRound(points[i].y()) - half);
  shpCrop->setGeometry(VbRound(Crop.left), VbRound(Crop.top), VbRound(Crop.width), VbRound(Crop.height));
  cropRegion_ = QPolygonF({QPointF(VbRound(l), VbRound(t)), QPointF(VbRound(r), VbRound(t)),
                           QPointF(VbRound(r), VbRound(b)), QPointF(VbRound(l), VbRound(b))});
  // Keeps the handles on top of the outline and of each other's surroundings, so they can be
  // grabbed.
  for (const auto& [i, h] : lblHand) h->raise();
}

// Draws the whole entry dimmed and then the part inside the frame again at full strength. Both are
// taken from the entry, so repeated calls do not darken the picture.
void frmcolormatrix1::DrawCropPreview() {
  const QImage& entry = Undo.Current();
  picDisplay->Cls();
  QImage& view = picDisplay->Image();
  const IntRect fit = Fit(entry, picDisplay);
  DrawFitted(entry, view, fit, 0.5);  // the picture at half strength over the dark back colour
  const IntRect c = CropRectangle(Crop, fit, entry.width(), entry.height());
  if (c.width > 0 && c.height > 0) {
    QPainter p(&view);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(VbRound(Crop.left), VbRound(Crop.top), VbRound(Crop.width), VbRound(Crop.height)), entry,
                QRect(c.left, c.top, c.width, c.height));
  }
  picDisplay->update();
}

// Cuts from the entry at full size, not from the view, so no sharpness is lost to the display
// scale. The adjustments are reset before the cut picture is shown.
void frmcolormatrix1::ApplyCrop() {
  const QImage entry = Undo.Current();
  const IntRect fit = Fit(entry, picDisplay);
  // Position and size are rounded apart; keep the rectangle on the picture's own pixels.
  const IntRect c = ClampToPicture(CropRectangle(Crop, fit, entry.width(), entry.height()), entry.width(), entry.height());
  picDisplay->Cls();
  ResetColorMatrix();
  const QImage cropped = entry.copy(c.left, c.top, c.width, c.height);
  // The cut picture has other proportions, so the rectangle it fills in the view is computed anew.
  PreviewRect = FitRect(c.width, c.height, picDisplay->width(), picDisplay->height());
  DrawFitted(cropped, picDisplay->Image(), PreviewRect);
  picDisplay->update();
  // Commit refuses when the stack is full; the size label then stays as it was.
  if (Undo.Commit(cropped)) ShowSize(c.width, c.height);
}

void frmcolormatrix1::lblHand_MouseDown(int, Qt::MouseButton button, int x, int y) {
  if (button != Qt::LeftButton) return;
  handleGrab_ = QPoint(x, y);  // pixels already: no twips to divide out
}

// The offset is measured from the grabbed point inside the handle. As the handle moves along with
// the frame, each event brings only the step still to go, and that step is applied to the present
// frame.
void frmcolormatrix1::lblHand_MouseMove(int index, Qt::MouseButtons buttons, int x, int y) {
  if (buttons & Qt::LeftButton) {
    int16_t dx = static_cast<int16_t>(x - handleGrab_.x());
    int16_t dy = static_cast<int16_t>(y - handleGrab_.y());
    if (dx == 0 && dy == 0) return;
    ResizeCropFrame(Crop, dx, dy, index, PreviewRect, CropMinimumSide(Undo.Current().width(), PreviewRect));
    PlaceCropHandles();
  }
  ShowCropSize();
}

// While dragging, only the outline and the handles follow; the costly picture is redrawn once, on
// release.
void frmcolormatrix1::lblHand_MouseUp(int) { DrawCropPreview(); }

// Remembers the pointer and the frame's corner, from which picDisplay_MouseMove computes each new
// position.
void frmcolormatrix1::picDisplay_MouseDown(int x, int y) {
  if (!CropActive()) return;
  if (!cropRegion_.containsPoint(QPointF(x, y), Qt::OddEvenFill)) return;
  dragStart_ = QPoint(x, y);
  dragFrameStart_ = QPoint(VbRound(Crop.left), VbRound(Crop.top));
  dragging_ = true;
}

void frmcolormatrix1::picDisplay_MouseMove(Qt::MouseButtons buttons, int x, int y) {
  if (!CropActive()) return;
  const bool inside = cropRegion_.containsPoint(QPointF(x, y), Qt::OddEvenFill);
  toolkit::SetMousePointer(picDisplay, inside ? toolkit::MousePointer::SizeAll : toolkit::MousePointer::Default);
  if (!dragging_ || !(buttons & Qt::LeftButton)) return;
  // The view stands still, unlike a handle, so the offset here is the whole way since the press
  // and is added to the starting corner, not to the present one.
  MoveCropFrame(Crop, dragFrameStart_.x(), dragFrameStart_.y(), static_cast<int16_t>(x - dragStart_.x()),
                static_cast<int16_t>(y - dragStart_.y()), PreviewRect);
  PlaceCropHandles();
}

void frmcolormatrix1::picDisplay_MouseUp(Qt::MouseButton button) {
  if (!CropActive()) return;
  // Ends the drag whichever button is released.
  dragging_ = false;
  if (button == Qt::LeftButton) DrawCropPreview();
}

}  // namespace retouch
