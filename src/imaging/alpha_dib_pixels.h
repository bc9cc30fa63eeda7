#pragma once
// Pixel work of the alpha DIB section and its combiner, on raw section memory: 4 bytes a
// pixel (blue, green, red, alpha), width x 4 bytes a row, memory row 0 the bottom row.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "codecs/pixel_view.h"

namespace imaging {

// The 40-byte header of a 32 bpp bottom-up section plus its one (zero) colour entry,
// 44 bytes in all, as the section holds it and as its BMP file carries it.
struct AlphaDibInfo {
  int32_t biWidth = 0;
  int32_t biHeight = 0;
  uint32_t biSizeImage = 0;

  static AlphaDibInfo ForSize(int32_t width, int32_t height);
  // The 44 bytes: BITMAPINFOHEADER {40, w, h, 1, 32, 0, size, 0, 0, 0, 0} and 4 zero bytes.
  std::vector<uint8_t> Bytes() const;
};

// The 14-byte BMP file header of the section's file: "BM", size biSizeImage + 58,
// reserved 0, pixel offset 58 (the colour entry lies between header and pixels).
std::vector<uint8_t> AlphaDibFileHeader(const AlphaDibInfo& info);

// Bilinear resampling of the colour bytes from `source` (sw x sh) into `target` (tw x th);
// the scale is (s - 1) / t, so the last source column and row are approached but never
// reached. Alpha bytes of the target are not written. False (nothing written) when the
// source is less than 2 pixels wide or high: the neighbour pixel would lie outside it.
bool ResampleBilinearPixels(const codecs::ByteView2D& source, int32_t sw, int32_t sh,
                            const codecs::ByteView2D& target, int32_t tw, int32_t th);

// The combiner's step: for w x h pixels paired by memory row and column, alpha = the blue
// byte of the mask; the colour bytes of `image` are premultiplied by it (fraction dropped).
void CombineAlphaPixels(const codecs::ByteView2D& image, const codecs::ByteView2D& mask, int32_t w, int32_t h);

// Fills w x h pixels with random premultiplied values; `random` yields values in [0, 1).
void RandomisePixels(const codecs::ByteView2D& pixels, int32_t w, int32_t h, bool gray,
                     const std::function<float()>& random);

}  // namespace imaging
