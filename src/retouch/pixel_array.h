#pragma once
// The two-dimensional pixel array of a picture: rows of 24-bit blue, green, red triplets,
// each row padded to S = 3W + (W mod 4) bytes, H + 1 rows of which the last stays zero.
// Element (i, y) is byte i of row y; pixel x of a row begins at byte 3x.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace retouch {

inline int32_t RowLength(int32_t width) { return 3 * width + width % 4; }

struct PixelArray2D {
  int32_t width = 0;   // W, pixels
  int32_t height = 0;  // H, rows holding pixels
  int32_t stride = 0;  // S, bytes a row
  std::vector<uint8_t> bytes;

  static PixelArray2D Sized(int32_t width, int32_t height);
  uint8_t& at(int32_t i, int32_t y) { return bytes[static_cast<size_t>(y) * stride + i]; }
  uint8_t at(int32_t i, int32_t y) const { return bytes[static_cast<size_t>(y) * stride + i]; }
};

}  // namespace retouch
