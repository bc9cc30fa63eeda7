/*
 * Checks blending on small images whose results can be worked out by hand. The first three tests
 * call BlendToTarget, which draws either onto a host image (device context 0) or into a device
 * context (null host), and then read the destination bytes. The last two call AdjustLightness and
 * MirrorToArray directly and inspect the WorkArray they fill. Pixels are stored blue, green, red,
 * alpha with the colours premultiplied by alpha, and work array rows run from the bottom up.
 */
#include <gtest/gtest.h>

#include "imaging/drawing_fixture.h"
#include "platform/gdi/gdi.h"

namespace imaging {
namespace {

using qmtest::Px;
using qmtest::Set;
using Blender = qmtest::DrawingTest;

// Over white, a blend at opacity 255 gives src + 255 - alpha: 100 + 127 = 227. Opacity 127 first
// scales each source byte by 127/255 and drops the fraction: blue 49, alpha 63, so 49 + 192 = 241.
// A grey of -1 keeps the colours; grey 0 weighs them 0.299 red, 0.587 green and 0.114 blue: 59.8 +
// 58.7 + 5.7 = 124.2, stored as 124.
struct BlendCase {
  const char* name;
  uint8_t src[4];
  int32_t opacity;
  int32_t grey;
  uint8_t expect[4];
};

TEST_F(Blender, TableOfCasesOverAWhiteHost) {
  const BlendCase cases[] = {
      {"colour full", {100, 50, 20, 128}, 255, -1, {227, 177, 147, 255}},
      {"colour faded", {100, 50, 20, 128}, 127, -1, {241, 216, 201, 255}},
      {"opaque copy", {100, 50, 20, 255}, 255, -1, {100, 50, 20, 255}},
      {"grey opaque", {50, 100, 200, 255}, 255, 0, {124, 124, 124, 255}},
      {"transparent colour", {0, 0, 0, 0}, 255, -1, {255, 255, 255, 255}},
      {"transparent faded", {0, 0, 0, 0}, 100, -1, {255, 255, 255, 255}},
      {"transparent grey", {0, 0, 0, 0}, 255, 0, {255, 255, 255, 255}},
      {"transparent grey faded", {0, 0, 0, 0}, 10, 0, {255, 255, 255, 255}},
  };
  for (const BlendCase& c : cases) {
    c32bppDIB src, host;
    src.InitializeDIB(1, 1);
    std::memcpy(src.BitsPointer(), c.src, 4);
    host.InitializeDIB(1, 1);
    qmtest::FillAll(host, 255, 255, 255, 255);
    WorkArray none;
    ASSERT_TRUE(src.BlendToTarget(0, none, 0, 0, 0, 0, 1, 1, c.opacity, &host, c.grey, 0)) << c.name;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(host.BitsPointer()[k], c.expect[k]) << c.name << " byte " << k;
  }
}

TEST_F(Blender, DeviceContextIgnoresDestinationAlpha) {
  c32bppDIB src, target, host;
  src.InitializeDIB(1, 1);
  Set(src, 0, 0, 100, 50, 20, 128);
  target.InitializeDIB(1, 1);
  qmtest::FillAll(target, 255, 255, 255, 0);  // alpha 0, as plain GDI drawing leaves it
  host.InitializeDIB(1, 1);
  qmtest::FillAll(host, 255, 255, 255, 255);
  const gdi::HDC dc = target.LoadDIBinDC(true);
  WorkArray none;
  ASSERT_TRUE(src.BlendToTarget(dc, none, 0, 0, 0, 0, 1, 1, 255, nullptr, -1, 0));
  target.LoadDIBinDC(false);
  ASSERT_TRUE(src.BlendToTarget(0, none, 0, 0, 0, 0, 1, 1, 255, &host, -1, 0));
  // Alpha is left out of the comparison because the two destinations start with different alpha, 0
  // and 255; the colours must match all the same.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(target.BitsPointer()[k], host.BitsPointer()[k]);
}

TEST_F(Blender, HostEdgesClipAndNegativeOriginsShift) {
  c32bppDIB src, host;
  qmtest::Ramp(src, 30, 2);
  host.InitializeDIB(100, 2);
  ASSERT_TRUE(src.BlendToTarget(0, *std::make_unique<WorkArray>(), 0, 0, 90, 0, 30, 2, 255, &host, -1, 0));
  EXPECT_EQ(Px(host, 99, 0)[2], 9);
  EXPECT_EQ(Px(host, 89, 0)[3], 0) << "left of the rectangle untouched";
  c32bppDIB host2;
  host2.InitializeDIB(30, 2);
  WorkArray none;
  // Ten source columns fall left of the host, so source column 10 lands at x = 0 and the remaining
  // 20 fill x = 0 to 19. At -30 nothing remains, and the call returns false.
  ASSERT_TRUE(src.BlendToTarget(0, none, 0, 0, -10, 0, 30, 2, 255, &host2, -1, 0));
  EXPECT_EQ(Px(host2, 0, 0)[2], 10) << "columns from SrcX + 10 appear at x = 0";
  EXPECT_EQ(Px(host2, 20, 0)[3], 0) << "10 columns narrower";
  EXPECT_FALSE(src.BlendToTarget(0, none, 0, 0, -30, 0, 30, 2, 255, &host2, -1, 0));
}

TEST_F(Blender, LightPassSteps) {
  c32bppDIB d;
  d.InitializeDIB(3, 1);
  Set(d, 0, 0, 150, 10, 0, 200);
  Set(d, 1, 0, 0, 0, 0, 1);
  Set(d, 2, 0, 0, 0, 0, 3);
  WorkArray out;
  int32_t sx = 0, sy = 0;
  d.AdjustLightness(&d, 50, out, sx, sy, 3, 1);
  ASSERT_EQ(out.width, 3);
  // Work array row 0 is the bottom (only) row.
  EXPECT_EQ(out.bytes[0], 200) << "150 + 100 capped at alpha 200";
  EXPECT_EQ(out.bytes[1], 110);
  EXPECT_EQ(out.bytes[4], 0) << "alpha 1: round(127.5) = 128, 128 \\ 255 = 0";
  EXPECT_EQ(out.bytes[8], 1) << "alpha 3: round(382.5) = 382";
  WorkArray dark;
  d.AdjustLightness(&d, -50, dark, sx, sy, 3, 1);
  EXPECT_EQ(dark.bytes[0], 50);
  EXPECT_EQ(dark.bytes[1], 0) << "floored at 0";
  EXPECT_EQ(dark.bytes[3], 200) << "alpha never changes";
}

TEST_F(Blender, MirrorPrePass) {
  c32bppDIB d;
  qmtest::Ramp(d, 4, 4);
  auto mirror = [&](int32_t x0, int32_t y0, int32_t w, int32_t h, int32_t dw, int32_t dh, WorkArray& out) {
    // MirrorToArray changes its origin and size arguments, so it gets copies here.
    int32_t sx = x0, sy = y0;
    float light = 0;
    return d.MirrorToArray(sx, sy, w, h, dw, dh, out, nullptr, light);
  };
  // Pixel (u, v) from the top of a work array.
  auto at = [](WorkArray& a, int32_t u, int32_t v) { return a.bytes.data() + ((a.height - 1 - v) * a.width + u) * 4; };
  WorkArray h;
  ASSERT_TRUE(mirror(0, 0, 4, 2, -4, 2, h));
  EXPECT_EQ(at(h, 0, 0)[2], 3) << "horizontal: the top half mirrored";
  EXPECT_EQ(at(h, 0, 1)[1], 1);
  WorkArray v;
  // A vertical flip counts the source origin from the bottom edge: y 0 with height 2 reads rows 3
  // and 2, not 1 and 0.
  ASSERT_TRUE(mirror(0, 0, 4, 2, 4, -2, v));
  EXPECT_EQ(at(v, 0, 0)[1], 3) << "vertical: the bottom half upside down";
  EXPECT_EQ(at(v, 0, 1)[1], 2);
  WorkArray both;
  ASSERT_TRUE(mirror(0, 0, 4, 4, -4, -4, both));
  EXPECT_EQ(at(both, 0, 0)[2], 3);
  EXPECT_EQ(at(both, 0, 0)[1], 3);
  int32_t sx = 1, sy = 1, dw = 4, dh = 4;
  float light = 0;
  WorkArray none;
  EXPECT_FALSE(d.MirrorToArray(sx, sy, 4, 4, dw, dh, none, nullptr, light));
  EXPECT_EQ(sx, 1);
  dw = -3;
  // An empty source width still counts as a mirror request: the origin and the sign of dw are
  // normalised.
  EXPECT_TRUE(d.MirrorToArray(sx, sy, 0, 4, dw, dh, none, nullptr, light));
  EXPECT_EQ(sx, 0);
  EXPECT_EQ(dw, 3);
  c32bppDIB wrongSize;
  wrongSize.InitializeDIB(2, 2);
  sx = sy = 0;
  dw = -4;
  dh = 4;
  EXPECT_FALSE(d.MirrorToArray(sx, sy, 4, 4, dw, dh, none, &wrongSize, light));
}

}  // namespace
}  // namespace imaging
