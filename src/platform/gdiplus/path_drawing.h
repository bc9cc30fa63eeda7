#pragma once
// Filling, stroking and clipping with paths on a painter (the surface a graphics object
// draws on). Coordinates are world coordinates: the painter's transform applies.
//
// Inset pens lie inside the closed figures they outline; Qt has no such alignment, so the
// layer strokes twice the width inside a clip to the path. Open lines ignore the alignment.
#include <QPainter>
#include <span>

#include "platform/gdiplus/brush.h"
#include "platform/gdiplus/path.h"
#include "platform/gdiplus/pen.h"

namespace gdiplus {

enum CombineMode : int32_t {
  CombineModeReplace = 0,
  CombineModeIntersect = 1,
};

enum SmoothingMode : int32_t {
  SmoothingModeDefault = 0,
  SmoothingModeHighSpeed = 1,
  SmoothingModeHighQuality = 2,
  SmoothingModeNone = 3,
  SmoothingModeAntiAlias = 4,
};

void SetSmoothingMode(QPainter& p, SmoothingMode mode);

Status FillPath(QPainter& p, const Brush& brush, const GraphicsPath& path);
Status DrawPath(QPainter& p, const Pen& pen, const GraphicsPath& path);

Status DrawLines(QPainter& p, const Pen& pen, std::span<const QPoint> points);
Status DrawCurve(QPainter& p, const Pen& pen, std::span<const QPoint> points, float tension = 0.5f);
Status DrawBeziers(QPainter& p, const Pen& pen, std::span<const QPoint> points);

Status SetClipPath(QPainter& p, const GraphicsPath& path, CombineMode mode);
Status SetClipRect(QPainter& p, const QRect& rect, CombineMode mode);
void ResetClip(QPainter& p);
// Bounds of the clip in world coordinates, whole pixels that cover it; an empty rectangle
// when nothing is clipped away or everything is.
QRect GetClipBounds(const QPainter& p);

}  // namespace gdiplus
