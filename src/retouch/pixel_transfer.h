#pragma once
// Pictures to and from the 24-bit row arrays of the retouch tools: the two-dimensional
// form (padded rows, one spare row), the three-dimensional form (c, x, y) without padding
// and the one-dimensional stream of padded rows with one spare byte. Rows run from the
// picture's bottom row up unless `topDown` is asked for.
#include <QImage>
#include <cstdint>
#include <vector>

#include "retouch/pixel_array.h"

namespace retouch {

struct PixelArray3D {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> bytes;  // (c, x, y) at c + 3 * (x + width * y)
  uint8_t at(int c, int32_t x, int32_t y) const { return bytes[c + 3 * (x + static_cast<size_t>(width) * y)]; }
};

PixelArray2D ReadPixels2D(const QImage& image, bool topDown = false);
PixelArray3D ReadPixels3D(const QImage& image);
std::vector<uint8_t> ReadPixelStream(const QImage& image);

// The first `height` rows of `width` pixels of the array as a picture of that size, or a
// null image when the array is too small for them.
QImage PicturePixels2D(const PixelArray2D& data, int32_t width, int32_t height, bool topDown = false);
QImage PicturePixels3D(const PixelArray3D& data, int32_t width, int32_t height);
QImage PicturePixelStream(const std::vector<uint8_t>& data, int32_t width, int32_t height);

}  // namespace retouch
