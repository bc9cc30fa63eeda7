#include "imaging/shadow_blur.h"

#include <vector>

namespace imaging {

void BlurShadowAlpha(const codecs::ByteView2D& source, int32_t w, int32_t h, int32_t r, uint32_t color,
                     const codecs::ByteView2D& shadow) {
  const int32_t n = 2 * r + 1;
  const int32_t area = n * n;
  const int32_t sw = w + 2 * r;
  const int32_t sh = h + 2 * r;
  const uint32_t red = color & 0xFF, green = (color >> 8) & 0xFF, blue = (color >> 16) & 0xFF;

  // Column sums over the vertical window, kept up to date as the window moves one row:
  // the entering source row is added and the leaving one subtracted. The window is
  // symmetric, so memory rows (bottom-up) serve as well as rows from the top.
  std::vector<int32_t> columnSums(static_cast<size_t>(w), 0);
  for (int32_t y = 0; y < sh; ++y) {
    if (y < h) {
      const uint8_t* entering = source.row(y);
      for (int32_t x = 0; x < w; ++x) columnSums[x] += entering[4 * x + 3];
    }
    if (y - n >= 0 && y - n < h) {
      const uint8_t* leaving = source.row(y - n);
      for (int32_t x = 0; x < w; ++x) columnSums[x] -= leaving[4 * x + 3];
    }
    // Running horizontal sum over the window of n columns ending at source column X.
    uint8_t* out = shadow.row(y);
    int32_t sum = 0;
    for (int32_t X = 0; X < sw; ++X) {
      if (X < w) sum += columnSums[X];
      if (X - n >= 0 && X - n < w) sum -= columnSums[X - n];
      const uint32_t a = static_cast<uint32_t>(sum / area);
      if (a == 0) continue;
      uint8_t* p = out + 4 * X;
      p[0] = static_cast<uint8_t>(a * blue / 255u);
      p[1] = static_cast<uint8_t>(a * green / 255u);
      p[2] = static_cast<uint8_t>(a * red / 255u);
      p[3] = static_cast<uint8_t>(a);
    }
  }
}

}  // namespace imaging
