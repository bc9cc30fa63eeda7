#pragma once
// Graphics paths of the drawing layer: figures of lines, cardinal splines, Bézier
// segments, arcs, rectangles, ellipses and text, filled by the even-odd or the winding rule.
//
// Figure rules (kept from the platform this layer stands in for): lines, splines, Béziers,
// arcs and single lines join the figure that is open, with a straight segment from its last
// point to the new first point; rectangles, ellipses and text make closed figures of their
// own and leave no figure open. Arc angles run clockwise on the screen from the x axis.
#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <span>
#include <vector>

#include "platform/gdiplus/startup.h"

namespace gdiplus {

enum FillMode : int32_t { FillModeAlternate = 0, FillModeWinding = 1 };

class GraphicsPath {
 public:
  explicit GraphicsPath(FillMode mode = FillModeAlternate);

  FillMode GetFillMode() const { return mode_; }

  // A polyline through the points (at least one point).
  Status AddLines(std::span<const QPoint> points);
  Status AddLine(QPoint from, QPoint to);
  // Cardinal spline through the points (at least two); tension 0.5 is the default curve.
  Status AddCurve(std::span<const QPoint> points, float tension = 0.5f);
  // Start point, then three points (two control points and an end point) per segment.
  Status AddBeziers(std::span<const QPoint> points);
  // Arc of the ellipse in the box, angles in degrees clockwise from the x axis.
  Status AddArc(const QRectF& box, double startAngle, double sweepAngle);
  Status AddRectangle(const QRect& rect);
  Status AddEllipse(const QRect& rect);
  // Adds closed figures that were built elsewhere (text glyphs); no figure stays open.
  void AddClosedFigures(const QPainterPath& figures);

  // Closes the open figure with a straight segment back to its first point.
  void CloseFigure();
  // Leaves the open figure open; the next line starts a new figure.
  void StartFigure() { open_ = false; }

  bool IsEmpty() const { return path_.isEmpty(); }
  // Bounds of the geometry in path coordinates (curves by their extremes).
  QRectF GetBounds() const { return path_.boundingRect(); }
  const QPainterPath& Path() const { return path_; }

 private:
  // Starts a figure at p unless one is open; otherwise joins p to it.
  void JoinOrStart(QPointF p);

  QPainterPath path_;
  FillMode mode_;
  bool open_ = false;
};

// Control points of the cubic Bézier segments of a cardinal spline through `points`
// (tension as for AddCurve): the start point, then three points per segment.
std::vector<QPointF> CardinalToBeziers(std::span<const QPointF> points, float tension);

}  // namespace gdiplus
