/*
 * Builds the headers of a 32-bit bitmap and works on its pixels in place. ForSize computes the
 * byte count that both Bytes and AlphaDibFileHeader write out, so the info must be filled before
 * either is called. The pixel routines share no state and return early when a view is not
 * attached; sizes are the caller's to keep within the views.
 */
#include "imaging/alpha_dib_pixels.h"

#include <algorithm>
#include <cmath>

namespace imaging {

namespace {

void PutLE32(std::vector<uint8_t>& out, uint32_t v) {
  // The low byte goes first whatever the host's byte order: 58 becomes 3A 00 00 00.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutLE16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

constexpr uint32_t kPixelOffset = 14 + 44;

// Clamping comes before the cast, because converting an out-of-range double to a byte is
// undefined. In the default rounding mode halves go to the even number, so 2.5 gives 2.
uint8_t RoundByte(double v) { return static_cast<uint8_t>(std::clamp(std::nearbyint(v), 0.0, 255.0)); }

}  // namespace

AlphaDibInfo AlphaDibInfo::ForSize(int32_t width, int32_t height) {
  AlphaDibInfo info;
  info.biWidth = width;
  info.biHeight = height;
  // Four bytes a pixel keep each row a multiple of four, so no padding is counted: 3 x 2 gives 24.
  info.biSizeImage = static_cast<uint32_t>(width) * 4u * static_cast<uint32_t>(height);
  return info;
}

std::vector<uint8_t> AlphaDibInfo::Bytes() const {
  std::vector<uint8_t> out;
  out.reserve(44);
  PutLE32(out, 40);
  PutLE32(out, static_cast<uint32_t>(biWidth));
  PutLE32(out, static_cast<uint32_t>(biHeight));
  PutLE16(out, 1);
  PutLE16(out, 32);
  PutLE32(out, 0);  // BI_RGB
  PutLE32(out, biSizeImage);
  for (int i = 0; i < 4; ++i) PutLE32(out, 0);  // resolutions and colour counts
  PutLE32(out, 0);                              // the colour entry
  return out;
}

std::vector<uint8_t> AlphaDibFileHeader(const AlphaDibInfo& info) {
  std::vector<uint8_t> out;
  out.reserve(14);
  out.push_back('B');
  out.push_back('M');
  PutLE32(out, info.biSizeImage + kPixelOffset);
  PutLE32(out, 0);
  PutLE32(out, kPixelOffset);
  return out;
}

bool ResampleBilinearPixels(const codecs::ByteView2D& source, int32_t sw, int32_t sh,
                            const codecs::ByteView2D& target, int32_t tw, int32_t th) {
  if (sw < 2 || sh < 2 || tw < 1 || th < 1 || !source.attached() || !target.attached()) return false;
  // For sw = 3 and tw = 4 the scale is 0.5; x = 3 then falls at 1.5, halfway between columns 1 and
  // 2.
  const float xScale = static_cast<float>(sw - 1) / static_cast<float>(tw);
  const float yScale = static_cast<float>(sh - 1) / static_cast<float>(th);
  for (int32_t y = 0; y < th; ++y) {
    const float ys = static_cast<float>(y) * yScale;
    // The neighbour index is kept inside the source should float rounding ever reach
    // the last row or column (its weight is then 0).
    const int32_t yi = std::min(static_cast<int32_t>(std::floor(ys)), sh - 1);
    const int32_t yn = std::min(yi + 1, sh - 1);
    const float fy = ys - static_cast<float>(yi);
    const uint8_t* row0 = source.row(yi);
    const uint8_t* row1 = source.row(yn);
    uint8_t* out = target.row(y);
    for (int32_t x = 0; x < tw; ++x) {
      const float xs = static_cast<float>(x) * xScale;
      const int32_t xi = std::min(static_cast<int32_t>(std::floor(xs)), sw - 1);
      const int32_t xn = std::min(xi + 1, sw - 1);
      const float fx = xs - static_cast<float>(xi);
      for (int c = 0; c < 3; ++c) {
        // Each column is blended vertically and rounded before the horizontal blend, so merging
        // the steps changes results. With both weights 0.5, 10 over 11 gives 10 and 12 over 13
        // gives 12, hence 11; unrounded, 11.5 would become 12.
        const float vL = std::nearbyint(row0[4 * xi + c] * (1.0f - fy) + row1[4 * xi + c] * fy);
        const float vR = std::nearbyint(row0[4 * xn + c] * (1.0f - fy) + row1[4 * xn + c] * fy);
        out[4 * x + c] = RoundByte((1.0 - fx) * vL + static_cast<double>(fx) * vR);
      }
    }
  }
  return true;
}

void CombineAlphaPixels(const codecs::ByteView2D& image, const codecs::ByteView2D& mask, int32_t w, int32_t h) {
  if (!image.attached() || !mask.attached()) return;
  for (int32_t i = 0; i < h; ++i) {
    uint8_t* px = image.row(i);
    const uint8_t* m = mask.row(i);
    for (int32_t x = 0; x < w; ++x) {
      const uint32_t a = m[4 * x];
      px[4 * x + 3] = static_cast<uint8_t>(a);
      // 200 under alpha 128 becomes 25600 / 255 = 100. A second pass over the same image would
      // darken it again.
      for (int c = 0; c < 3; ++c) px[4 * x + c] = static_cast<uint8_t>(px[4 * x + c] * a / 255u);
    }
  }
}

void RandomisePixels(const codecs::ByteView2D& pixels, int32_t w, int32_t h, bool gray,
                     const std::function<float()>& random) {
  if (!pixels.attached()) return;
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* px = pixels.row(y);
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* p = px + 4 * x;
      if (gray) {
        // Grey is drawn before alpha here, while the colour branch draws alpha first, then blue,
        // green and red. Reordering the draws changes the picture a given random sequence
        // produces.
        const double g = std::nearbyint(random() * 255.0);
        const double a = std::nearbyint(random() * 255.0);
        p[3] = static_cast<uint8_t>(a);
        p[0] = p[1] = p[2] = RoundByte(a * g / 255.0);
      } else {
        const double a = std::nearbyint(random() * 255.0);
        p[3] = static_cast<uint8_t>(a);
        // Scaling by alpha keeps each colour byte at or below it: a draw of 0.5 with alpha 100
        // gives 50.
        for (int c = 0; c < 3; ++c) p[c] = RoundByte(random() * 255.0 * a / 255.0);
      }
    }
  }
}

}  // namespace imaging
