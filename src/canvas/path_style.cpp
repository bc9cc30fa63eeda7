/*
 * Makes the brushes and pens that paint a path from its style cells. StylePathOf first tells which
 * path's cells to use, and those cells then go to MakeFillBrush or to one of the two border
 * functions, which share BorderPen. An empty result means there is nothing to paint with, so
 * callers must test it before drawing.
 */
#include "canvas/path_style.h"

#include "common/colors.h"

namespace canvas {

int StylePathOf(const Document& doc, int s, int n) {
  // An n outside the table comes back unchanged, so the caller still has to check it. The slot s
  // is used as an index without a check.
  if (n < 0 || n > records::kMaxPaths) return n;
  const int r2 = doc.Sprites[s].Region2Path;
  if (doc.PathTable[s][n].InRegion2 == -1 && r2 >= 0 && r2 <= records::kMaxPaths) return r2;
  return n;
}

gdiplus::ARGB DrawColor(int32_t oleColor, int alpha) {
  // Only the low byte of alpha counts: 256 would wrap to 0, fully transparent.
  return static_cast<gdiplus::ARGB>(common::ColorToARGB(static_cast<uint32_t>(oleColor), static_cast<uint8_t>(alpha & 0xFF)));
}

namespace {

// A gradient brush between the ends the kind names (2 vertical, 3 horizontal, 4 diagonal).
std::optional<gdiplus::Brush> Gradient(int kind, const QRect& b, int32_t c1, int32_t c2, int alpha) {
  const QPoint from(b.x(), b.y());
  QPoint to;
  switch (kind) {
    case 2: to = QPoint(b.x(), b.y() + b.height()); break;
    case 3: to = QPoint(b.x() + b.width(), b.y()); break;
    case 4: to = QPoint(b.x() + b.width(), b.y() + b.height()); break;
    default: return std::nullopt;
  }
  gdiplus::Brush brush;
  if (gdiplus::Brush::LineGradient(from, to, DrawColor(c1, alpha), DrawColor(c2, alpha), gdiplus::WrapModeTile,
                                   &brush) != gdiplus::Ok)
    return std::nullopt;
  return brush;
}

std::optional<gdiplus::Pen> BorderPen(const PathRecord& style, const QRect& bounds, bool closed) {
  const int alpha = style.BorderAlpha;
  const float width = static_cast<float>(style.BorderWidth);
  std::optional<gdiplus::Pen> pen;
  if (style.BorderType == records::BorderColor) {
    pen.emplace(DrawColor(style.BorderColor, alpha), width);
    // Closed outlines have corners, and the limit cuts off long spikes at sharp ones. Open paths
    // keep the pen's default.
    if (closed) pen->SetMiterLimit(2);
  } else if (style.BorderType >= records::BorderVertical && style.BorderType <= records::BorderDiagonal) {
    // The border type doubles as the gradient kind, so its values must stay in step with the cases
    // in Gradient.
    const auto brush = Gradient(style.BorderType, bounds, style.BorderGrad1, style.BorderGrad2, alpha);
    if (!brush) return std::nullopt;
    pen.emplace(*brush, width);
    if (closed) pen->SetMiterLimit(4);
  } else {
    return std::nullopt;
  }
  pen->SetAlignment(gdiplus::PenAlignmentInset);
  return pen;
}

}  // namespace

std::optional<gdiplus::Brush> MakeFillBrush(const PathRecord& style, const QRect& bounds) {
  if (style.FillType == records::FillColor) return gdiplus::Brush::Solid(DrawColor(style.FillColor, style.FillAlpha));
  // Fill types without a gradient direction reach the default case of Gradient and yield no brush.
  return Gradient(style.FillType, bounds, style.FillGrad1, style.FillGrad2, style.FillAlpha);
}

std::optional<gdiplus::Pen> MakeClosedBorderPen(const PathRecord& style, const QRect& bounds) {
  return BorderPen(style, bounds, true);
}

std::optional<gdiplus::Pen> MakeOpenBorderPen(const PathRecord& style, const QRect& bounds) {
  return BorderPen(style, bounds, false);
}

}  // namespace canvas
