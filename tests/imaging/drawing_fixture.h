#pragma once
// Small pictures for the drawing tests: pixels addressed (x, y) from the top-left.
#include <cstring>

#include "imaging/c32bppdib.h"
#include "imaging/handle_check.h"
#include "imaging/system_version.h"
#include "platform/gdiplus/startup.h"

namespace qmtest {

inline uint8_t* Px(imaging::c32bppDIB& d, int32_t x, int32_t y) {
  return d.BitsPointer() + (static_cast<size_t>(d.Height() - 1 - y) * d.Width() + x) * 4;
}

inline void Set(imaging::c32bppDIB& d, int32_t x, int32_t y, uint8_t b, uint8_t g, uint8_t r, uint8_t a) {
  uint8_t* p = Px(d, x, y);
  p[0] = b; p[1] = g; p[2] = r; p[3] = a;
}

inline void FillAll(imaging::c32bppDIB& d, uint8_t b, uint8_t g, uint8_t r, uint8_t a) {
  for (int32_t y = 0; y < d.Height(); ++y)
    for (int32_t x = 0; x < d.Width(); ++x) Set(d, x, y, b, g, r, a);
}

// Each pixel's red byte is its column, green its row (opaque).
inline void Ramp(imaging::c32bppDIB& d, int32_t w, int32_t h) {
  d.InitializeDIB(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) Set(d, x, y, 0, static_cast<uint8_t>(y), static_cast<uint8_t>(x), 255);
  d.SetAlpha(0);
}

class DrawingTest : public HandleCheckedTest {
 protected:
  void TearDown() override {
    imaging::SetSystemVersionForTests(std::nullopt);
    gdiplus::SetAvailable(true);
    HandleCheckedTest::TearDown();
  }
  // An image object whose drawing takes the own path (no GDI+, no system blend).
  static void OwnPathOnly(imaging::c32bppDIB& d) {
    d.SetGDIplusEnabled(false);
    d.SetAlphaBlendFriendly(false);
  }
};

}  // namespace qmtest
