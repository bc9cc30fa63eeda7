#pragma once
// Recipe items for backgrounds beyond plain shapes: soft light, textures and patterns.
//
//   {"radial": [cx, cy, r], "from": "#..", "to": "#..", "fromAlpha": 255, "toAlpha": 0}
//   {"bokeh": count, "seed": n, "colors": ["#..", ...], "radius": [min, max], "alpha": a}
//   {"pattern": "dots" | "stripes" | "checks" | "hearts" | "stars" | "waves" | "diamonds",
//    "color": "#..", "spacing": s, "size": z, "alpha": a, "angle": degrees}
//   {"rays": count, "center": [x, y], "color": "#..", "alpha": a}
//   {"noise": amount, "seed": n, "grain": pixels}   luminance grain (paper, canvas, sand)
//   {"fibers": count, "seed": n, "color": "#..", "alpha": a}   paper fibres
//   {"vignette": strength}                          darker edges, 0..255
// Random placement comes from the seed alone, so a recipe always draws the same picture.
#include <QPainter>

#include "databuilder/source_error.h"

namespace databuilder {

// Draws `item` when it is one of the kinds above and returns true; false otherwise
// (nothing read). Reads every key it uses through `item`.
bool DrawEffectItem(QPainter& p, Node& item);

}  // namespace databuilder
