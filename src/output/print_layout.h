#pragma once
// The print dialog's page geometry, free of widgets: the preview sheet (one pixel per
// millimetre of A4 or letter paper), the fitting of the picture onto it, the preview
// picture at 10 to 100 %, the rulers, the drag rule, the size texts, and the mapping of
// the preview onto the printer's printable area.
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <vector>

namespace output {

enum class PaperKind { A4 = 0, Letter = 1 };

// The paper's sides in millimetres: 210 x 297 (A4), 216 x 279 (letter).
QSize PaperSides(PaperKind paper);
// The preview sheet in pixels (= millimetres): portrait short x long, landscape long x short.
QSize SheetSize(PaperKind paper, bool landscape);

// The picture's size on the sheet at one pixel per millimetre: its own size when it fits,
// else scaled down by the smaller of the two ratios so that both sides fit (the long side
// then takes the sheet's side exactly). A square that is too large takes the short side.
QSize FitToSheet(QSize picture, QSize sheet);

// The preview picture: the fitted size x 0.9 x scalePercent / 100, centred on the sheet one
// pixel up and to the left. Kept in fractions: the print uses the exact values.
QRectF PreviewPlace(QSize fitted, QSize sheet, int scalePercent);

// Preview pixels per unit of the ruler (cm for A4, inch for letter) across and down.
QPointF UnitPixels(PaperKind paper, bool landscape);

// One tick of a ruler: its offset from the sheet's edge and its length (10 for ticks
// 0, 5, 10, ..., else 6).
struct RulerTick {
  double offset;
  int length;
};
// The ticks along a sheet side of `side` pixels, `unit` pixels apart, from 0 while <= side.
std::vector<RulerTick> RulerTicks(double side, double unit);

// "18.0 by 13.5 cm" (A4) or "7.1 by 5.3 \"" (letter): the preview picture in the ruler's units.
QString SizeText(QSizeF preview, PaperKind paper, bool landscape);
// " 100 %": a blank, the digits, a blank and the per-cent sign.
QString PercentText(int percent);

// Dragging: the new top-left corner for a mouse at `mouse` (inside the picture) grabbed at
// `grab`, or the current one when the move would bring the picture within 5 pixels of the
// sheet's right or bottom edge (then it stays in both directions). Never nearer than 5
// pixels to the left and top edges.
QPointF DragTo(QPointF current, QSizeF picture, QSize sheet, QPoint mouse, QPoint grab);

// The place of the picture on the printable area `area` (device units): the fractions of
// place and size it has on the sheet.
QRectF PlaceOnPrintable(const QRectF& preview, QSize sheet, QSizeF area);

}  // namespace output
