#pragma once
// How the fill and border panels map a path's stored style onto their lists and options
// and back. No widgets: the panels call these, tests check them directly.
#include <cstdint>

namespace panels {

inline constexpr int kTransparencySteps = 10;  // "0", "10" .. "100": 11 items
inline constexpr int kWidthItems = 97;         // "0", "2" .. "192"

// Transparency-list index that shows opacity `alpha` (0..255): alpha / 25.5 to the
// nearest, kept inside the list.
int TransparencyIndex(int alpha);
// Opacity stored for transparency-list index `index`: Int(index x 25.5).
int16_t OpacityForIndex(int index);
// Width-list index that shows border width `width`: width / 2 to the nearest (halves to
// even), kept inside the list; widths above 192 show the last item.
int WidthIndex(int width);

// Gradient direction option (0 Horizontal, 1 Vertical, 2 Diagonal) and the fill or border
// type it stores (3, 2, 4).
int16_t GradientTypeForDirection(int direction);
// The direction option of gradient type `type`, or -1 when the type is no gradient.
int DirectionForGradientType(int type);
inline bool IsGradientType(int type) { return type >= 2 && type <= 4; }

}  // namespace panels
