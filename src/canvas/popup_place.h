#pragma once
// Where the command panel of the picture languages opens: its top-left corner at the
// press point, pulled back left or up so that it ends at the picture's right or bottom
// edge on the display.
#include <QPoint>

#include "canvas/document.h"

namespace canvas {

inline QPoint PopUpPlace(const IntRect& picture, int x, int y, int pw, int ph) {
  const float L = picture.Left, T = picture.Top, W = picture.Width, H = picture.Height;
  const bool right = L + W < float(x) + pw, down = T + H < float(y) + ph;
  const int r = static_cast<int>(L + W - pw), b = static_cast<int>(T + H - ph);
  if (right && down) return {r, b};
  if (!down) return {right ? r : x, y};
  return {x, b};
}

}  // namespace canvas
