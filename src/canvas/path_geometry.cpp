/*
 * Turns the curve and point tables of an object into geometry. BuildClosedPath gathers a path's
 * curves into one graphics path for the caller to fill or outline, while StrokeOpenPath draws them
 * directly. Both clamp the path's curve range to the table and fetch points through RunPoints,
 * which gives nothing for a run that leaves the point table, so a damaged record loses a curve
 * instead of reading out of bounds. Table indexes run up to and including their maximum.
 */
#include "canvas/path_geometry.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "canvas/vb_math.h"
#include "platform/gdiplus/path_drawing.h"

namespace canvas {

using records::kMaxCurves;
using records::kMaxPaths;
using records::kMaxPoints;

QRect CurveBox(int16_t kind, IntPoint p0, IntPoint p1, IntPoint p2) {
  // Box kinds differ in which point gives the width: p1 for rounded rectangles and ellipses, p2
  // for the others. The box extends right and down from p0 even when the other points lie to its
  // left or above it, because only the sizes are made absolute.
  const int h = std::abs(p2.Y - p1.Y);
  if (kind == records::CurveRoundRect || kind == records::CurveEllipse)
    return QRect(p0.X, p0.Y, std::abs(p1.X - p0.X), h);
  return QRect(p0.X, p0.Y, std::abs(p2.X - p0.X), h);
}

// For 100 x 50 this is 25. A half goes to the even neighbour, so a smaller side of 45 gives 22.
int RoundRectDiameter(int width, int height) { return RoundEvenInt(0.5 * std::min(width, height)); }

void AddRoundedRectangle(gdiplus::GraphicsPath& path, const QRect& box) {
  const int x = box.x(), y = box.y(), w = box.width(), h = box.height();
  const int d = RoundRectDiameter(w, h);
  // The outline runs clockwise from the top edge, and its order matters because each piece is
  // joined to the end of the one before. The edge lines stop d short of the corners while the
  // arcs, of radius d / 2, begin nearer to them; the join fills that gap along the same edge.
  path.AddLine({x + d, y}, {x + w - d, y});
  path.AddArc(QRectF(x + w - d, y, d, d), 270, 90);
  path.AddLine({x + w, y + d}, {x + w, y + h - d});
  path.AddArc(QRectF(x + w - d, y + h - d, d, d), 0, 90);
  path.AddLine({x + w - d, y + h}, {x + d, y + h});
  path.AddArc(QRectF(x, y + h - d, d, d), 90, 90);
  path.AddLine({x, y + h - d}, {x, y + d});
  path.AddArc(QRectF(x, y, d, d), 180, 90);
}

namespace {

const CurveRecord* CurveAt(const Document& doc, int s, int c) {
  if (s < 0 || s >= kSlotCount || c < 0 || c > kMaxCurves) return nullptr;
  return &doc.CurveTable[s][c];
}

const PathRecord* PathAt(const Document& doc, int s, int n) {
  if (s < 0 || s >= kSlotCount || n < 0 || n > kMaxPaths) return nullptr;
  return &doc.PathTable[s][n];
}

// The points a lines, spline or Bézier curve reads, or none when they leave the table.
std::vector<QPoint> RunPoints(const Document& doc, int s, const CurveRecord& c) {
  std::vector<QPoint> pts;
  // All or nothing: a run that passes the end of the table is dropped, not shortened. FirstPt 5
  // with PtCount 3 reads points 5, 6 and 7. The slot is not checked here, so callers must have
  // done so.
  if (c.FirstPt < 0 || c.PtCount <= 0 || c.FirstPt + c.PtCount - 1 > kMaxPoints) return pts;
  pts.reserve(static_cast<size_t>(c.PtCount));
  const auto& table = doc.SpritePts[s].Pt;
  for (int k = c.FirstPt; k < c.FirstPt + c.PtCount; ++k) pts.emplace_back(table[k].X, table[k].Y);
  return pts;
}

}  // namespace

std::optional<std::array<IntPoint, 3>> CurveCorners(const Document& doc, int s, int c) {
  const CurveRecord* curve = CurveAt(doc, s, c);
  // Three points are read whatever PtCount says, so FirstPt + 2 must still be a valid index.
  if (!curve || curve->FirstPt < 0 || curve->FirstPt + 2 > kMaxPoints) return std::nullopt;
  const auto& t = doc.SpritePts[s].Pt;
  return std::array<IntPoint, 3>{t[curve->FirstPt], t[curve->FirstPt + 1], t[curve->FirstPt + 2]};
}

gdiplus::GraphicsPath BuildClosedPath(const Document& doc, int s, int n, const TextBoxHook& textBox) {
  gdiplus::GraphicsPath path(gdiplus::FillModeAlternate);
  const PathRecord* rec = PathAt(doc, s, n);
  if (!rec) return path;
  // After clamping, c can index the table without a check. A LastCurve below FirstCurve gives an
  // empty path.
  const int first = std::max<int>(rec->FirstCurve, 0), last = std::min<int>(rec->LastCurve, kMaxCurves);
  for (int c = first; c <= last; ++c) {
    const CurveRecord& curve = doc.CurveTable[s][c];
    switch (curve.Kind) {
      case records::CurveLines: {
        const auto pts = RunPoints(doc, s, curve);
        if (!pts.empty()) path.AddLines(pts);
        break;
      }
      case records::CurveCardinal: {
        const auto pts = RunPoints(doc, s, curve);
        // A spline needs at least two points; a single one adds nothing.
        if (pts.size() >= 2) path.AddCurve(pts, 0.5f);
        break;
      }
      case records::CurveBeziers: {
        const auto pts = RunPoints(doc, s, curve);
        if (!pts.empty()) path.AddBeziers(pts);
        break;
      }
      case records::CurveRectangle:
      case records::CurveRoundRect:
      case records::CurveEllipse:
      case records::CurveTextBox: {
        const auto corners = CurveCorners(doc, s, c);
        if (!corners) break;
        const QRect box = CurveBox(curve.Kind, (*corners)[0], (*corners)[1], (*corners)[2]);
        if (curve.Kind == records::CurveRectangle) path.AddRectangle(box);
        else if (curve.Kind == records::CurveRoundRect) AddRoundedRectangle(path, box);
        else if (curve.Kind == records::CurveEllipse) path.AddEllipse(box);
        else if (textBox) textBox(path, box);
        break;
      }
      default: break;
    }
  }
  // Runs once after the loop, so that open curves following one another can form a single outline.
  // Closing inside the loop would split them into separate figures.
  path.CloseFigure();
  return path;
}

void StrokeOpenPath(QPainter& p, const gdiplus::Pen& pen, const Document& doc, int s, int n) {
  const PathRecord* rec = PathAt(doc, s, n);
  if (!rec) return;
  const int first = std::max<int>(rec->FirstCurve, 0), last = std::min<int>(rec->LastCurve, kMaxCurves);
  for (int c = first; c <= last; ++c) {
    const CurveRecord& curve = doc.CurveTable[s][c];
    // Box kinds are skipped, since they are drawn only as part of closed paths. The last branch
    // below relies on this test: whatever is neither lines nor spline must be a Bézier curve.
    if (curve.Kind > records::CurveBeziers || curve.Kind < 0) continue;
    const auto pts = RunPoints(doc, s, curve);
    if (pts.empty()) continue;
    if (curve.Kind == records::CurveLines) gdiplus::DrawLines(p, pen, pts);
    else if (curve.Kind == records::CurveCardinal) gdiplus::DrawCurve(p, pen, pts, 0.5f);
    else gdiplus::DrawBeziers(p, pen, pts);
  }
}

}  // namespace canvas
