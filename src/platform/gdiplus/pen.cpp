#include "platform/gdiplus/pen.h"

#include <QPen>

namespace gdiplus {

Pen::Pen(ARGB color, float width) : brush_(ToQColor(color)), width_(width) {}

Pen::Pen(const gdiplus::Brush& brush, float width) : brush_(brush.Q()), width_(width) {}

QPen Pen::ToQPen(double widthFactor) const {
  QPen p(brush_, width_ * widthFactor, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  // Both count the limit in pen widths.
  p.setMiterLimit(miterLimit_);
  return p;
}

}  // namespace gdiplus
