#include "platform/gdiplus/brush.h"

#include <QLinearGradient>

namespace gdiplus {

QColor ToQColor(ARGB argb) {
  return QColor::fromRgba(argb);  // QRgb is the same 0xAARRGGBB packing
}

Brush Brush::Solid(ARGB color) {
  Brush b;
  b.brush_ = QBrush(ToQColor(color));
  return b;
}

Status Brush::LineGradient(QPoint from, QPoint to, ARGB color1, ARGB color2, WrapMode wrap, Brush* out) {
  if (!out) return InvalidParameter;
  if (from == to) return OutOfMemory;
  QLinearGradient g(from, to);
  g.setColorAt(0, ToQColor(color1));
  g.setColorAt(1, ToQColor(color2));
  // Tiling repeats the ramp beyond its ends; the flipped modes mirror every other copy.
  g.setSpread(wrap == WrapModeClamp ? QGradient::PadSpread
              : wrap == WrapModeTile ? QGradient::RepeatSpread
                                     : QGradient::ReflectSpread);
  out->brush_ = QBrush(g);
  return Ok;
}

}  // namespace gdiplus
