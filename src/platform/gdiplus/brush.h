#pragma once
// Brushes of the drawing layer: a solid colour, or a linear gradient between two points
// whose colour runs along the line between them and is constant across it.
#include <QBrush>
#include <QPoint>
#include <cstdint>

#include "platform/gdiplus/startup.h"

namespace gdiplus {

// Colours are 32-bit ARGB values (&HAARRGGBB).
using ARGB = uint32_t;

enum WrapMode : int32_t {
  WrapModeTile = 0,
  WrapModeTileFlipX = 1,
  WrapModeTileFlipY = 2,
  WrapModeTileFlipXY = 3,
  WrapModeClamp = 4,
};

QColor ToQColor(ARGB argb);

class Brush {
 public:
  static Brush Solid(ARGB color);
  // OutOfMemory (and no brush) when the two points coincide: such a gradient has no direction.
  static Status LineGradient(QPoint from, QPoint to, ARGB color1, ARGB color2, WrapMode wrap, Brush* out);

  const QBrush& Q() const { return brush_; }
  bool IsGradient() const { return brush_.style() == Qt::LinearGradientPattern; }

 private:
  QBrush brush_;
};

}  // namespace gdiplus
