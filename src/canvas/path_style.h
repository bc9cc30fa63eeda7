#pragma once
// The style a path shows: the fill brush of its inside and the pen of its border, made
// from the path cells of its style path, with the gradients spanned over given bounds.
#include <QRect>
#include <optional>

#include "canvas/document.h"
#include "platform/gdiplus/brush.h"
#include "platform/gdiplus/pen.h"

namespace canvas {

// The path whose style path n shows: the object's Region2Path when n is flagged
// InRegion2, else n itself.
int StylePathOf(const Document& doc, int s, int n);

// The drawing colour of an OLE colour with an opacity 0..255.
gdiplus::ARGB DrawColor(int32_t oleColor, int alpha);

// Clip bounds grown by one pixel on every side, as fills and their borders span them.
inline QRect GrowBounds(const QRect& r) { return QRect(r.x() - 1, r.y() - 1, r.width() + 2, r.height() + 2); }

// The fill brush, or nothing for no fill, a picture fill, or a gradient without direction.
// `bounds` are the grown clip bounds.
std::optional<gdiplus::Brush> MakeFillBrush(const PathRecord& style, const QRect& bounds);
// The inset border pen of a closed path, or nothing. Gradients span `bounds`.
std::optional<gdiplus::Pen> MakeClosedBorderPen(const PathRecord& style, const QRect& bounds);
// The pen that strokes an open path, or nothing. Gradients span `bounds`.
std::optional<gdiplus::Pen> MakeOpenBorderPen(const PathRecord& style, const QRect& bounds);

}  // namespace canvas
