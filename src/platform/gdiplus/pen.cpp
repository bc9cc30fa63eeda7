#include "platform/gdiplus/pen.h"

#include <QPen>

namespace gdiplus {

Pen::Pen(ARGB color, float width) : brush_(ToQColor(color)), width_(width) {}

Pen::Pen(const gdiplus::Brush& brush, float width) : brush_(brush.Q()), width_(width) {}

QPen Pen::ToQPen(double widthFactor) const {
  // A width of 0 (or less) is the thinnest line the surface draws, one pixel wide.
  const double w = width_ > 0 ? width_ * widthFactor : 0.0;
  QPen p(brush_, w, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  // Both count the limit in pen widths.
  p.setMiterLimit(miterLimit_);
  return p;
}

}  // namespace gdiplus
