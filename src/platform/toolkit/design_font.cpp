#include "platform/toolkit/design_font.h"

#include <algorithm>
#include <cmath>

#include "platform/toolkit/screen.h"

namespace toolkit {

QFont DesignFont(double points, bool bold) {
  // 20 twips to the point; the platform rounds a font's height to whole pixels. The size
  // stays in points, so a control that copies another's font copies this size.
  const int tpp = std::max(1, TwipsPerPixelY());
  const long pixels = std::max(1L, std::lround(points * 20.0 / tpp));
  QFont font(kDesignFace);
  font.setPointSizeF(double(pixels) * tpp / 20.0);
  font.setBold(bold);
  return font;
}

}  // namespace toolkit
