/*
 * Lays a picture out on a sheet of one pixel per millimetre and carries that layout to the
 * printer. The size from FitToSheet goes into PreviewPlace, whose rectangle SizeText measures,
 * DragTo moves and PlaceOnPrintable maps to device units. The functions share no state, so the
 * same paper, orientation and sheet must be passed at each step, or preview, rulers and print
 * disagree.
 */
#include "output/print_layout.h"

#include <algorithm>

#include "common/vb_math.h"

namespace output {

QSize PaperSides(PaperKind paper) { return paper == PaperKind::Letter ? QSize(216, 279) : QSize(210, 297); }

QSize SheetSize(PaperKind paper, bool landscape) {
  const QSize sides = PaperSides(paper);
  return landscape ? sides.transposed() : sides;
}

QSize FitToSheet(QSize picture, QSize sheet) {
  const int W = picture.width(), H = picture.height();
  const int PW = sheet.width(), PH = sheet.height();
  // Tested before the divisions below, so an empty picture gives 0 x 0.
  if (W <= 0 || H <= 0) return {0, 0};
  if (W <= PW && H <= PH) return picture;
  if (W == H) {
    const int side = std::min(PW, PH);
    return {side, side};
  }
  // Fitting only the side found too large can leave the other one past the sheet (a wide
  // picture on landscape A4 taller than the paper); the smaller ratio fits both.
  const float d = static_cast<float>(W) / static_cast<float>(H);
  // For 400 x 300 on landscape A4 (297 x 210), 297 / 400 = 0.7425 exceeds 210 / 300 = 0.7, so the
  // height binds and the result is 280 x 210.
  if (static_cast<double>(PW) / W <= static_cast<double>(PH) / H)
    return {PW, common::VbRound(PW / static_cast<double>(d))};
  return {common::VbRound(static_cast<double>(d) * PH), PH};
}

QRectF PreviewPlace(QSize fitted, QSize sheet, int scalePercent) {
  const double factor = static_cast<float>(scalePercent) / 100.0f;
  const double w = fitted.width() * 0.9 * factor;
  const double h = fitted.height() * 0.9 * factor;
  return {(sheet.width() - w) / 2 - 1, (sheet.height() - h) / 2 - 1, w, h};
}

QPointF UnitPixels(PaperKind paper, bool landscape) {
  const QSize sheet = SheetSize(paper, landscape);
  const double shortUnits = paper == PaperKind::Letter ? 8.5 : 21.0;
  const double longUnits = paper == PaperKind::Letter ? 11.0 : 29.7;
  const double across = landscape ? longUnits : shortUnits;
  const double down = landscape ? shortUnits : longUnits;
  return {sheet.width() / across, sheet.height() / down};
}

std::vector<RulerTick> RulerTicks(double side, double unit) {
  std::vector<RulerTick> ticks;
  // With a unit of zero or less the offsets would never pass the side and the loop would not end.
  if (unit <= 0) return ticks;
  // Each offset from its own index, so no rounding error gathers along the ruler.
  for (int i = 0;; ++i) {
    const double offset = i * unit;
    // The tolerance keeps the tick on the far edge when rounding puts i * unit a hair above side.
    if (offset > side + 1e-9) break;
    ticks.push_back({offset, i % 5 == 0 ? 10 : 6});
  }
  return ticks;
}

namespace {
QString OneDecimal(double v) { return QString::number(common::VbRoundD(v * 10) / 10, 'f', 1); }
}  // namespace

QString SizeText(QSizeF preview, PaperKind paper, bool landscape) {
  const QPointF unit = UnitPixels(paper, landscape);
  const QString text = OneDecimal(preview.width() / unit.x()) + " by " + OneDecimal(preview.height() / unit.y());
  return text + (paper == PaperKind::Letter ? QStringLiteral(" \"") : QStringLiteral(" cm"));
}

QString PercentText(int percent) { return QStringLiteral(" %1 %").arg(percent); }

QPointF DragTo(QPointF current, QSizeF picture, QSize sheet, QPoint mouse, QPoint grab) {
  const double left = std::max(5, common::VbRound(mouse.x() - grab.x() + current.x()));
  const double top = std::max(5, common::VbRound(mouse.y() - grab.y() + current.y()));
  // Both comparisons are strict: a picture 180 wide on a 210 sheet may go to left 24, but 25 is
  // refused. One 200 or wider never moves, as left is at least 5.
  if (sheet.width() - 5 > picture.width() + left && sheet.height() - 5 > picture.height() + top) return {left, top};
  return current;
}

QRectF PlaceOnPrintable(const QRectF& preview, QSize sheet, QSizeF area) {
  if (sheet.isEmpty()) return {};
  const double AW = area.width(), AH = area.height();
  return {AW * (preview.left() / sheet.width()), AH * (preview.top() / sheet.height()),
          preview.width() * AW / sheet.width(), preview.height() * AH / sheet.height()};
}

}  // namespace output
