#pragma once
// Conversions between picture pixels and display pixels through the view rectangle: the
// rectangle of the picture shown stretched over the whole display. The factors are single
// precision and every result is rounded half to even, so the two are not exact inverses.
#include <QSize>

#include "canvas/document.h"
#include "canvas/vb_math.h"

namespace canvas {

struct DisplayMap {
  IntRect ViewRect{};
  QSize Display{1, 1};

  // Picture pixels per display pixel, and the inverse.
  float Kx() const { return static_cast<float>(ViewRect.Width) / static_cast<float>(Display.width()); }
  float Ky() const { return static_cast<float>(ViewRect.Height) / static_cast<float>(Display.height()); }
  float Sx() const { return static_cast<float>(Display.width()) / static_cast<float>(ViewRect.Width); }
  float Sy() const { return static_cast<float>(Display.height()) / static_cast<float>(ViewRect.Height); }

  IntPoint PictureToDisplay(IntPoint p) const {
    return {RoundEvenInt(double(Sx()) * (p.X - ViewRect.Left)), RoundEvenInt(double(Sy()) * (p.Y - ViewRect.Top))};
  }
  IntPoint DisplayToPicture(IntPoint p) const {
    return {RoundEvenInt(double(Kx()) * p.X + ViewRect.Left), RoundEvenInt(double(Ky()) * p.Y + ViewRect.Top)};
  }
  // A view with no area maps nothing sensibly; the callers leave such a view alone.
  bool Valid() const {
    return ViewRect.Width > 0 && ViewRect.Height > 0 && Display.width() > 0 && Display.height() > 0;
  }
};

}  // namespace canvas
