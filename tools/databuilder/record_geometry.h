#pragma once
// What both icon painters of the builder need from the records: the figures of one path
// as a painter path, the text boxes it holds, and a path style as a brush.
#include <QBrush>
#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <vector>

#include "records/stored_composition.h"

namespace databuilder {

// A stored colour (&H00BBGGRR) at the given opacity.
QColor OleColor(int32_t colour, int alpha = 255);

struct PathGeometry {
  QPainterPath path;              // lines, splines, Béziers, rectangles and ellipses
  std::vector<QRectF> textBoxes;  // the text-box curves, which draw no figure
};

// The curves of path `sp` of object `o`; a text box ends an open figure as a new figure would.
PathGeometry GeometryOf(const records::StoredObject& o, const records::StoredPath& sp);

// A fill or border style: 1 solid, 2 vertical, 3 horizontal, 4 diagonal gradient over box.
QBrush StyleBrush(int16_t type, int32_t solid, int32_t from, int32_t to, int alpha, const QRectF& box);

}  // namespace databuilder
