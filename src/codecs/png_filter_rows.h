#pragma once
// The PNG encoder's row filters. Filter f (0 None, 1 Sub, 2 Up, 3 Average, 4 Paeth) of the
// row's rowBytes bytes is written to out; `above` is the unfiltered row above it, or null
// for the first row, where Up filters as None and Paeth as Sub. `bpp` (at least 1) is the
// distance to the left byte. row, above and out do not overlap.
#include <cstdint>
#include <cstdlib>

namespace codecs::png {

// The Paeth predictor of the left (a), upper (b) and upper-left (c) bytes.
inline int32_t Paeth(int32_t a, int32_t b, int32_t c) {
  const int32_t p = a + b - c;
  const int32_t pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// The fast form: Paeth on 16 bytes at a time.
void FilterRow(int32_t f, const uint8_t* row, const uint8_t* above, int32_t rowBytes, int32_t bpp, uint8_t* out);

// The byte-at-a-time form, kept as the reference of the fast one.
void FilterRowPlain(int32_t f, const uint8_t* row, const uint8_t* above, int32_t rowBytes, int32_t bpp, uint8_t* out);

}  // namespace codecs::png
