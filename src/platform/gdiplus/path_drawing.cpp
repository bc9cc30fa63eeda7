#include "platform/gdiplus/path_drawing.h"

#include <vector>

namespace gdiplus {

void SetSmoothingMode(QPainter& p, SmoothingMode mode) {
  const bool aa = mode == SmoothingModeHighQuality || mode == SmoothingModeAntiAlias;
  p.setRenderHint(QPainter::Antialiasing, aa);
}

Status FillPath(QPainter& p, const Brush& brush, const GraphicsPath& path) {
  if (path.IsEmpty()) return Ok;
  p.fillPath(path.Path(), brush.Q());
  return Ok;
}

Status DrawPath(QPainter& p, const Pen& pen, const GraphicsPath& path) {
  if (path.IsEmpty()) return Ok;
  // The thinnest pen has no inside half: it draws on the outline.
  if (pen.Alignment() != PenAlignmentInset || !(pen.Width() > 0)) {
    p.strokePath(path.Path(), pen.ToQPen());
    return Ok;
  }
  // Inset: the inner half of a stroke twice as wide is the stroke lying inside the figure.
  p.save();
  p.setClipPath(path.Path(), p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
  p.strokePath(path.Path(), pen.ToQPen(2.0));
  p.restore();
  return Ok;
}

namespace {
QPen OpenLinePen(const Pen& pen) { return pen.ToQPen(); }
}  // namespace

Status DrawLines(QPainter& p, const Pen& pen, std::span<const QPoint> points) {
  if (points.size() < 2) return InvalidParameter;
  p.setPen(OpenLinePen(pen));
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(points.data(), static_cast<int>(points.size()));
  return Ok;
}

Status DrawCurve(QPainter& p, const Pen& pen, std::span<const QPoint> points, float tension) {
  GraphicsPath path;
  if (Status s = path.AddCurve(points, tension); s != Ok) return s;
  p.strokePath(path.Path(), OpenLinePen(pen));
  return Ok;
}

Status DrawBeziers(QPainter& p, const Pen& pen, std::span<const QPoint> points) {
  GraphicsPath path;
  if (Status s = path.AddBeziers(points); s != Ok) return s;
  p.strokePath(path.Path(), OpenLinePen(pen));
  return Ok;
}

Status SetClipPath(QPainter& p, const GraphicsPath& path, CombineMode mode) {
  const bool intersect = mode == CombineModeIntersect && p.hasClipping();
  p.setClipPath(path.Path(), intersect ? Qt::IntersectClip : Qt::ReplaceClip);
  return Ok;
}

Status SetClipRect(QPainter& p, const QRect& rect, CombineMode mode) {
  GraphicsPath path;
  path.AddRectangle(rect);
  if (path.IsEmpty()) {
    // An empty rectangle clips everything away.
    p.setClipRect(QRect(), mode == CombineModeIntersect && p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    return Ok;
  }
  return SetClipPath(p, path, mode);
}

void ResetClip(QPainter& p) { p.setClipping(false); }

QRect GetClipBounds(const QPainter& p) {
  if (!p.hasClipping()) return QRect();
  // The clip path mapped back into world coordinates: exact under turns too.
  return p.clipPath().boundingRect().toAlignedRect();
}

}  // namespace gdiplus
