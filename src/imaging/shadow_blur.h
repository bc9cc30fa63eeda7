#pragma once
// The drop shadow's blur: a box blur of a picture's alpha, filled with one colour.
#include <cstdint>

#include "codecs/pixel_view.h"

namespace imaging {

// Writes into `shadow` ((w + 2r) x (h + 2r) pixels, all zero on entry) the mean of the
// source alpha over the (2r + 1)^2 window around each pixel, the source lying r pixels in
// from every edge, with colour `color` (an RGB value, red in the low byte) premultiplied.
// r is taken as given (the caller clamps it).
void BlurShadowAlpha(const codecs::ByteView2D& source, int32_t w, int32_t h, int32_t r, uint32_t color,
                     const codecs::ByteView2D& shadow);

}  // namespace imaging
