#pragma once
// Small value rules the JPEG encoder's plain and fast forms share.
#include <cmath>
#include <cstdint>

#include "codecs/jpeg_writer.h"

namespace codecs::jpeg {

// Nearest integer, halves to even (the conversion's default rounding), as a 16-bit value;
// a value outside the 16-bit range raises an overflow.
inline int16_t ToInt16(float v) {
  if (!(v > -32768.5f && v < 32767.5f)) {
    const float r = std::nearbyint(v);
    if (!(r >= -32768.0f && r <= 32767.0f)) throw JpegError(6, "Overflow");
  }
  return static_cast<int16_t>(std::nearbyint(v));
}

// The number of bits of |v|: 0 for 0, 1 for +-1, 2 for +-2..3, ...
inline int32_t Category(int32_t v) {
  const uint32_t a = static_cast<uint32_t>(v < 0 ? -v : v);
  return a == 0 ? 0 : 32 - __builtin_clz(a);
}

}  // namespace codecs::jpeg
