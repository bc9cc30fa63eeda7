/*
 * Allocates zeroed pixel arrays; an empty size yields no bytes.
 */
#include "retouch/pixel_array.h"

namespace retouch {

PixelArray2D PixelArray2D::Sized(int32_t width, int32_t height) {
  PixelArray2D a;
  if (width <= 0 || height <= 0) return a;
  a.width = width;
  a.height = height;
  a.stride = RowLength(width);
  // 5 x 4 pixels take 16 x 5 = 80 bytes.
  a.bytes.assign(static_cast<size_t>(a.stride) * (height + 1), 0);
  return a;
}

}  // namespace retouch
