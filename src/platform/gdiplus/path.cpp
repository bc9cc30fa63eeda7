/*
 * Builds a QPainterPath from lines, curves, arcs and closed shapes. Open segments continue the
 * current figure, joined to its last point by a straight line, or start a new one. The open_ flag
 * carries this between calls, so a method that ends a figure must clear it, or the next segment
 * would be joined to a finished shape.
 */
#include "platform/gdiplus/path.h"

#include <vector>

namespace gdiplus {

GraphicsPath::GraphicsPath(FillMode mode) : mode_(mode) {
  path_.setFillRule(mode == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
}

void GraphicsPath::JoinOrStart(QPointF p) {
  if (open_) {
    path_.lineTo(p);
  } else {
    path_.moveTo(p);
    open_ = true;
  }
}

Status GraphicsPath::AddLines(std::span<const QPoint> points) {
  // A single point is enough: it starts a figure or draws a line to it.
  if (points.empty()) return InvalidParameter;
  JoinOrStart(points[0]);
  for (size_t i = 1; i < points.size(); ++i) path_.lineTo(points[i]);
  return Ok;
}

Status GraphicsPath::AddLine(QPoint from, QPoint to) {
  const QPoint pts[2] = {from, to};
  return AddLines(pts);
}

std::vector<QPointF> CardinalToBeziers(std::span<const QPointF> p, float tension) {
  std::vector<QPointF> out;
  const size_t n = p.size();
  if (n < 2) return out;
  out.reserve(3 * (n - 1) + 1);
  // With tension 0.5, k is 1/6: for x values 0, 6 and 12 the first segment runs from 0 to 6 with
  // control points at 1 and 6 - 12/6 = 4.
  const double k = tension / 3.0;
  out.push_back(p[0]);
  for (size_t i = 0; i + 1 < n; ++i) {
    // The end points stand in for their missing neighbours.
    const QPointF prev = p[i == 0 ? 0 : i - 1];
    const QPointF next2 = p[i + 2 < n ? i + 2 : n - 1];
    out.push_back(p[i] + (p[i + 1] - prev) * k);
    out.push_back(p[i + 1] - (next2 - p[i]) * k);
    out.push_back(p[i + 1]);
  }
  return out;
}

Status GraphicsPath::AddCurve(std::span<const QPoint> points, float tension) {
  // Two points are the least that yield a segment, which also guarantees that b[0] exists.
  if (points.size() < 2) return InvalidParameter;
  std::vector<QPointF> pf(points.begin(), points.end());
  const auto b = CardinalToBeziers(pf, tension);
  JoinOrStart(b[0]);
  for (size_t i = 1; i + 2 < b.size(); i += 3) path_.cubicTo(b[i], b[i + 1], b[i + 2]);
  return Ok;
}

Status GraphicsPath::AddBeziers(std::span<const QPoint> points) {
  // One start point plus three per segment: 4, 7, 10 and so on.
  if (points.size() < 4 || (points.size() - 1) % 3 != 0) return InvalidParameter;
  JoinOrStart(points[0]);
  for (size_t i = 1; i + 2 < points.size(); i += 3) path_.cubicTo(points[i], points[i + 1], points[i + 2]);
  return Ok;
}

Status GraphicsPath::AddArc(const QRectF& box, double startAngle, double sweepAngle) {
  if (box.width() <= 0 || box.height() <= 0) return InvalidParameter;
  // Qt measures angles counter-clockwise; the layer's run clockwise on the screen.
  if (!open_) {
    path_.arcMoveTo(box, -startAngle);
    open_ = true;
  }
  // In an open figure arcTo first draws a line to the arc's start; after arcMoveTo it is already
  // there.
  path_.arcTo(box, -startAngle, -sweepAngle);
  return Ok;
}

Status GraphicsPath::AddRectangle(const QRect& rect) {
  if (rect.width() <= 0 || rect.height() <= 0) return Ok;  // an empty rectangle adds nothing
  path_.addRect(QRectF(rect));
  open_ = false;
  return Ok;
}

Status GraphicsPath::AddEllipse(const QRect& rect) {
  if (rect.width() <= 0 || rect.height() <= 0) return Ok;
  // Clockwise from the rightmost point, as the platform draws it.
  const QRectF r(rect);
  path_.arcMoveTo(r, 0);
  path_.arcTo(r, 0, -360);
  path_.closeSubpath();
  open_ = false;
  return Ok;
}

void GraphicsPath::AddClosedFigures(const QPainterPath& figures) {
  if (figures.isEmpty()) return;
  path_.addPath(figures);
  // Sets the rule from mode_ again, so the path keeps its own fill mode whatever was added.
  path_.setFillRule(mode_ == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
  open_ = false;
}

void GraphicsPath::CloseFigure() {
  // Without an open figure this does nothing, so repeated calls are harmless.
  if (open_) path_.closeSubpath();
  open_ = false;
}

}  // namespace gdiplus
