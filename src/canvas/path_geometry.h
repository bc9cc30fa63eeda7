#pragma once
// One path of an object as drawable geometry: each curve of the path becomes figures of a
// graphics path from the object's points, in the object's unrotated picture coordinates.
#include <QPainter>
#include <QRect>
#include <functional>
#include <optional>

#include "canvas/document.h"
#include "platform/gdiplus/path.h"
#include "platform/gdiplus/pen.h"

namespace canvas {

// The box of a rectangle, rounded rectangle, ellipse or text-box curve from its three
// corner points p0 (top-left), p1 (top-right) and p2 (bottom-right); sizes are absolute.
QRect CurveBox(int16_t kind, IntPoint p0, IntPoint p1, IntPoint p2);

// Diameter of the corner arcs of a rounded rectangle: half the smaller side, rounded to even.
int RoundRectDiameter(int width, int height);
// Four lines and four quarter arcs, in the order that joins them into one outline.
void AddRoundedRectangle(gdiplus::GraphicsPath& path, const QRect& box);

// The three corner points of curve c of slot s, when they lie in the point table.
std::optional<std::array<IntPoint, 3>> CurveCorners(const Document& doc, int s, int c);

// Called for a text-box curve of a closed path with the path and the curve's box.
using TextBoxHook = std::function<void(gdiplus::GraphicsPath&, const QRect& box)>;

// The closed path n of slot s: every curve from FirstCurve to LastCurve in order, even-odd
// fill, the last figure closed. Curves that reach outside the tables add nothing.
gdiplus::GraphicsPath BuildClosedPath(const Document& doc, int s, int n, const TextBoxHook& textBox);

// Strokes the lines, spline and Bézier curves of the open path n one by one.
void StrokeOpenPath(QPainter& p, const gdiplus::Pen& pen, const Document& doc, int s, int n);

}  // namespace canvas
