/*
 * Turns stored curve and style records into Qt paths and brushes. GeometryOf walks a path's curves
 * in order and carries one flag, whether a figure is open, to decide if a curve continues the last
 * one. StyleBrush gets its colours through OleColor.
 */
#include "databuilder/record_geometry.h"

#include <QLinearGradient>
#include <algorithm>
#include <cmath>

namespace databuilder {

using namespace records;

// An alpha outside 0 to 255 is clamped, because QColor would otherwise become invalid.
QColor OleColor(int32_t c, int alpha) {
  return QColor(c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF, std::clamp(alpha, 0, 255));
}

PathGeometry GeometryOf(const StoredObject& o, const StoredPath& sp) {
  PathGeometry g;
  bool open = false;
  for (const StoredCurve& c : sp.curves) {
    const CurveRecord& r = c.record;
    std::vector<QPointF> pts;
    const int count = r.Kind >= CurveRectangle ? 3 : r.PtCount;
    for (int i = 0; i < count && r.FirstPt + i <= kMaxPoints; ++i) {
      const IntPoint& p = o.points.Pt[static_cast<size_t>(std::max(0, r.FirstPt + i))];
      pts.emplace_back(p.X, p.Y);
    }
    if (pts.empty()) continue;
    if (r.Kind >= CurveRectangle && pts.size() == 3) {
      // The points are left-top, right-top and right-bottom: (10,20), (110,20), (110,70) give a
      // 100 x 50 box at (10,20).
      const QRectF box(pts[0].x(), pts[0].y(), std::abs(pts[2].x() - pts[0].x()), std::abs(pts[2].y() - pts[1].y()));
      if (r.Kind == CurveTextBox) g.textBoxes.push_back(box);
      else if (r.Kind == CurveRectangle) g.path.addRect(box);
      else if (r.Kind == CurveRoundRect) g.path.addRoundedRect(box, box.width() / 8, box.height() / 8);
      else if (r.Kind == CurveEllipse) g.path.addEllipse(box);
      open = false;
      continue;
    }
    // Consecutive curves form one figure, joined by a straight line where their ends differ.
    if (!open) g.path.moveTo(pts[0]);
    else g.path.lineTo(pts[0]);
    open = true;
    if (r.Kind == CurveLines) {
      for (size_t i = 1; i < pts.size(); ++i) g.path.lineTo(pts[i]);
    } else if (r.Kind == CurveCardinal) {
      // Catmull-Rom through the points, tension 0.5.
      for (size_t i = 0; i + 1 < pts.size(); ++i) {
        // The end points stand in for missing neighbours. For (0,0), (60,0), (60,60) the first
        // segment gets the handles (10,0) and (50,-10).
        const QPointF p0 = i ? pts[i - 1] : pts[i], p1 = pts[i], p2 = pts[i + 1];
        const QPointF p3 = i + 2 < pts.size() ? pts[i + 2] : pts[i + 1];
        g.path.cubicTo(p1 + (p2 - p0) / 6.0, p2 - (p3 - p1) / 6.0, p2);
      }
    } else if (r.Kind == CurveBeziers) {
      for (size_t i = 1; i + 2 < pts.size(); i += 3) g.path.cubicTo(pts[i], pts[i + 1], pts[i + 2]);
    }
  }
  // Joins only the figure still open at the end; a box in between has already reset the flag.
  if (sp.record.Closed && open) g.path.closeSubpath();
  return g;
}

QBrush StyleBrush(int16_t type, int32_t solid, int32_t from, int32_t to, int alpha, const QRectF& box) {
  if (type == FillColor) return QBrush(OleColor(solid, alpha));
  if (type >= FillVertical && type <= FillDiagonal) {
    // The gradient lies in absolute coordinates, so box must use the same ones as the drawing.
    QLinearGradient g(box.topLeft(), type == FillVertical ? box.bottomLeft()
                                     : type == FillHorizontal ? box.topRight()
                                                              : box.bottomRight());
    g.setColorAt(0, OleColor(from, alpha));
    g.setColorAt(1, OleColor(to, alpha));
    return QBrush(g);
  }
  return Qt::NoBrush;
}

}  // namespace databuilder
