#pragma once
// Pens of the drawing layer: a brush, a width in pixels, an alignment and a miter limit.
// Joins are mitred and ends flat, as the platform's pens draw by default.
#include "platform/gdiplus/brush.h"

namespace gdiplus {

enum PenAlignment : int32_t { PenAlignmentCenter = 0, PenAlignmentInset = 1 };

class Pen {
 public:
  Pen(ARGB color, float width);
  Pen(const Brush& brush, float width);

  void SetAlignment(PenAlignment a) { alignment_ = a; }
  PenAlignment Alignment() const { return alignment_; }
  // In units of the pen width, as the platform counts it.
  void SetMiterLimit(float limit) { miterLimit_ = limit; }
  float MiterLimit() const { return miterLimit_; }
  float Width() const { return width_; }
  const QBrush& Brush() const { return brush_; }

  // The Qt pen that strokes a centred line of this pen; `widthFactor` widens it (the inset
  // emulation strokes twice the width inside a clip).
  QPen ToQPen(double widthFactor = 1.0) const;

 private:
  QBrush brush_;
  float width_;
  PenAlignment alignment_ = PenAlignmentCenter;
  float miterLimit_ = 10.0f;  // the platform's default
};

}  // namespace gdiplus
