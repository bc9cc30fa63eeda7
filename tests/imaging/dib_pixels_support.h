#pragma once
// Helpers for tests that set and read pixels of an image object, addressed from the top.
#include <cstdint>
#include <vector>

#include "imaging/c32bppdib.h"

namespace qmtest {

inline uint8_t* PixelAt(const imaging::c32bppDIB& d, int32_t x, int32_t y) {
  return d.BitsPointer() + (static_cast<size_t>(d.Height() - 1 - y) * d.Width() + x) * 4;
}
inline std::vector<uint8_t> Bgra(const imaging::c32bppDIB& d, int32_t x, int32_t y) {
  const uint8_t* p = PixelAt(d, x, y);
  return {p[0], p[1], p[2], p[3]};
}
inline void SetBgra(imaging::c32bppDIB& d, int32_t x, int32_t y, uint8_t b, uint8_t g, uint8_t r, uint8_t a) {
  uint8_t* p = PixelAt(d, x, y);
  p[0] = b, p[1] = g, p[2] = r, p[3] = a;
}
inline void FillBgra(imaging::c32bppDIB& d, uint8_t b, uint8_t g, uint8_t r, uint8_t a) {
  for (int32_t y = 0; y < d.Height(); ++y)
    for (int32_t x = 0; x < d.Width(); ++x) SetBgra(d, x, y, b, g, r, a);
}
// Every pixel, row by row from the top.
inline std::vector<uint8_t> AllPixels(const imaging::c32bppDIB& d) {
  std::vector<uint8_t> out;
  for (int32_t y = 0; y < d.Height(); ++y)
    for (int32_t x = 0; x < d.Width(); ++x) {
      const uint8_t* p = PixelAt(d, x, y);
      out.insert(out.end(), p, p + 4);
    }
  return out;
}

}  // namespace qmtest
