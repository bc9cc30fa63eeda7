#pragma once
// A two-dimensional byte view over memory it does not own, addressed (column, row) with
// the column varying fastest. For an image: columns = scanWidth, rows = Height, row 0 the
// bottom row.
#include <cstddef>
#include <cstdint>

#include "codecs/host.h"

namespace codecs {

struct ByteView2D {
  uint8_t* data = nullptr;
  int32_t columns = 0;
  int32_t rows = 0;

  bool attached() const { return data != nullptr; }
  uint8_t& operator()(int32_t column, int32_t row) const {
    return data[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column)];
  }
  uint8_t* row(int32_t r) const { return data + static_cast<size_t>(r) * static_cast<size_t>(columns); }
  size_t size() const { return static_cast<size_t>(columns) * static_cast<size_t>(rows); }
};

// The pixel grid of a host; an empty view when the host holds no image.
inline ByteView2D MapDIBToArray(const Host& image) {
  if (image.Handle() == 0) return {};
  return ByteView2D{image.BitsPointer(), image.scanWidth(), image.Height()};
}

}  // namespace codecs
