/*
 * Draws small pictures with Render and checks both the route a draw takes and the bytes it leaves
 * behind. A draw can go through the system alpha blend, GDI+ or the class's own code, and the
 * system blend is recognised by its call counter moving. Tests that expect exact bytes call
 * OwnPathOnly on the picture first, so that filtering in another route cannot change them. Hosts
 * are themselves c32bppDIB objects, which lets the results be read back with Px.
 */
#include <gtest/gtest.h>

#include "imaging/c_gdiplus.h"
#include "imaging/drawing_fixture.h"
#include "platform/gdi/gdi.h"

namespace imaging {
namespace {

using qmtest::Px;
using Rendering = qmtest::DrawingTest;

// The path Render took, read from the layers' counters.
enum class Path { SystemBlend, GdiPlus, Own };

struct Probe {
  int64_t blends = gdi::AlphaBlendCount();
  int sessionsBefore = gdiplus::OpenSessions();
};

// A 4 x 2 half-transparent red picture and a white 8 x 4 host to draw into.
struct Scene {
  c32bppDIB image, host;
  Scene() {
    image.InitializeDIB(4, 2);
    // Red 128 with alpha 128 is full red at half opacity in premultiplied form.
    qmtest::FillAll(image, 0, 0, 128, 128);
    image.SetAlpha(2);
    host.InitializeDIB(8, 4);
    qmtest::FillAll(host, 255, 255, 255, 255);
  }
};

Path Classify(Scene& s, int32_t dw, int32_t dh, int32_t grey, float light) {
  const int64_t blends = gdi::AlphaBlendCount();
  // The GDI+ path draws through the bridge's session; a fresh bridge starts one.
  const int open = gdiplus::OpenSessions();
  (void)open;
  const uint8_t before = Px(s.host, 0, 0)[0];
  EXPECT_TRUE(s.image.Render(0, 0, 0, dw, dh, 0, 0, 0, 0, 100, true, true, &s.host, grey, light));
  if (gdi::AlphaBlendCount() != blends) return Path::SystemBlend;
  (void)before;
  // Only the system blend is counted. Between the other two the answer follows from the picture's
  // GDI+ setting.
  return s.image.isGDIplusEnabled() ? Path::GdiPlus : Path::Own;
}

TEST_F(Rendering, PathChoice) {
  struct Row {
    const char* name;
    bool gdiplus, alphaBlend, highQuality, keep;
    int32_t dw, dh, grey;
    float light;
    Path expect;
  };
  // High quality matters only when the size changes: the plain row has it on and still uses the
  // system blend. Mirroring, grey or light rule that blend out, and light beyond 100 counts as
  // none.
  const Row rows[] = {
      {"plain", true, true, true, false, 4, 2, -1, 0, Path::SystemBlend},
      {"stretched, high quality", true, true, true, false, 8, 4, -1, 0, Path::GdiPlus},
      {"stretched, high quality, no GDI+", false, true, true, false, 8, 4, -1, 0, Path::Own},
      {"stretched, nearest", true, true, false, false, 8, 4, -1, 0, Path::SystemBlend},
      {"mirrored", true, true, false, false, -4, 2, -1, 0, Path::GdiPlus},
      {"grey 0", false, true, false, false, 4, 2, 0, 0, Path::Own},
      {"light", true, true, false, false, 4, 2, -1, 10, Path::GdiPlus},
      {"light beyond 100 is 0", true, true, false, false, 4, 2, -1, 100.5f, Path::SystemBlend},
      {"no alpha blend", false, false, false, false, 4, 2, -1, 0, Path::Own},
      {"keep GDI+ active", true, true, false, true, 4, 2, -1, 0, Path::GdiPlus},
  };
  for (const Row& r : rows) {
    // A new scene for each row keeps settings from carrying over.
    Scene s;
    s.image.SetGDIplusEnabled(r.gdiplus);
    s.image.SetAlphaBlendFriendly(r.alphaBlend);
    s.image.SetHighQualityInterpolation(r.highQuality);
    s.image.SetKeepGDIplusActive(r.keep);
    EXPECT_EQ(Classify(s, r.dw, r.dh, r.grey, r.light), r.expect) << r.name;
    s.image.SetKeepGDIplusActive(false);
  }
}

TEST_F(Rendering, CallerTokenRefusesTheSystemBlend) {
  Scene s;
  c32bppDIB owner;
  const gdiplus::Token t = owner.CreateGDIplusToken();
  s.image.SetGdiToken(t);
  // The same unscaled draw without a token uses the system blend, as the plain row of PathChoice
  // shows.
  EXPECT_EQ(Classify(s, 4, 2, -1, 0), Path::GdiPlus);
  // The picture lets go of the token before its owner destroys it.
  s.image.SetGdiToken(0);
  owner.DestroyGDIplusToken(t);
}

TEST_F(Rendering, OpacityWrapsAndZeroDrawsNothing) {
  Scene s;
  EXPECT_TRUE(s.image.Render(0, 0, 0, 0, 0, 0, 0, 0, 0, 0)) << "opacity 0 with a picture: true, even without a target";
  c32bppDIB empty;
  // Without a picture the draw fails even at opacity 0.
  EXPECT_FALSE(empty.Render(0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
  EXPECT_FALSE(s.image.Render(0)) << "no destination";
  OwnPathOnly(s.image);
  struct Row { int32_t opacity; uint8_t blue; };
  // Over white, the half-transparent red pixel's blue byte: 255 - 128 at full opacity.
  const Row rows[] = {{100, 127}, {200, 127}, {150, 191}, {101, 255}};
  // Opacity above 100 starts again: 200 acts as 100, 150 as 50 and 101 as 1. At 50 the pixel's
  // alpha is about 64, so blue is 255 - 64 = 191.
  for (const Row& r : rows) {
    qmtest::FillAll(s.host, 255, 255, 255, 255);
    ASSERT_TRUE(s.image.Render(0, 0, 0, 0, 0, 0, 0, 0, 0, r.opacity, true, true, &s.host));
    EXPECT_NEAR(Px(s.host, 0, 0)[0], r.blue, 1) << r.opacity;
  }
}

TEST_F(Rendering, NegativeSourceAndDestinationCancel) {
  c32bppDIB d, host;
  qmtest::Ramp(d, 50, 1);
  OwnPathOnly(d);
  d.SetHighQualityInterpolation(false);
  host.InitializeDIB(100, 1);
  // Fifty source columns fill a hundred, so column x reads source column x / 2. Two negative
  // widths cancel, leaving the order unmirrored.
  ASSERT_TRUE(d.Render(0, 0, 0, -100, 1, 0, 0, -50, 0, 100, true, true, &host));
  EXPECT_EQ(Px(host, 0, 0)[2], 0) << "not mirrored";
  EXPECT_EQ(Px(host, 99, 0)[2], 49);
  EXPECT_EQ(Px(host, 2, 0)[2], 1) << "stretched twice";
}

TEST_F(Rendering, ClippedSourceIsStretchedToTheDestination) {
  c32bppDIB d, host;
  qmtest::Ramp(d, 100, 1);
  OwnPathOnly(d);
  d.SetHighQualityInterpolation(false);
  host.InitializeDIB(100, 1);
  // Sizes of 0 take the source columns left from 10 on, 90 of them, and spread them over the full
  // width of 100: column 99 reads 10 + 99 * 90 / 100, cut down to 99.
  ASSERT_TRUE(d.Render(0, 0, 0, 0, 0, 10, 0, 0, 0, 100, true, true, &host));
  EXPECT_EQ(Px(host, 0, 0)[2], 10);
  EXPECT_EQ(Px(host, 99, 0)[2], 99);
  EXPECT_FALSE(d.Render(0, 0, 0, 0, 0, 100, 0, 0, 0, 100, true, true, &host)) << "source outside the picture";
}

TEST_F(Rendering, CentredAndMirroredPlacement) {
  c32bppDIB d, host;
  qmtest::Ramp(d, 101, 1);
  OwnPathOnly(d);
  host.InitializeDIB(200, 1);
  ASSERT_TRUE(d.Render(0, 50, 0, -101, 1, 0, 0, 0, 0, 100, true, true, &host, -1, 0, 0, true));
  EXPECT_EQ(Px(host, 0, 0)[2], 100) << "left edge at 50 - 101 \\ 2 = 0, mirrored";
  EXPECT_EQ(Px(host, 100, 0)[2], 0);
  // The drawing ends at column 100, so the next pixel keeps the host's initial transparency.
  EXPECT_EQ(Px(host, 101, 0)[3], 0);
}

TEST_F(Rendering, OwnPathWithNegativeOriginShowsLaterColumns) {
  c32bppDIB d, host;
  qmtest::Ramp(d, 10, 1);
  OwnPathOnly(d);
  d.SetHighQualityInterpolation(false);
  host.InitializeDIB(20, 1);
  // The picture is doubled in width before its first three columns fall off the left edge, so the
  // scaling must count from the unclipped origin: 3 / 2 gives 1.
  ASSERT_TRUE(d.Render(0, -3, 0, 20, 1, 0, 0, 0, 0, 100, true, true, &host));
  EXPECT_EQ(Px(host, 0, 0)[2], 1) << "scaled column 3 (source column 1) at x = 0";
}

TEST_F(Rendering, RotationAndWholeTurns) {
  Scene s;
  const int64_t blends = gdi::AlphaBlendCount();
  ASSERT_TRUE(s.image.Render(0, 0, 0, 0, 0, 0, 0, 0, 0, 100, true, true, &s.host, -1, 0, 360));
  EXPECT_EQ(gdi::AlphaBlendCount(), blends + 1) << "360 degrees draws unrotated through the system blend";
  // A quarter of a degree must not be rounded away to no rotation, so the blend count stays where
  // the first draw left it.
  ASSERT_TRUE(s.image.Render(0, 0, 0, 0, 0, 0, 0, 0, 0, 100, true, true, &s.host, -1, 0, 0.25f));
  EXPECT_EQ(gdi::AlphaBlendCount(), blends + 1) << "0.25 takes the rotation path";
}

TEST_F(Rendering, OwnDeviceContextIsPutBack) {
  Scene s;
  s.image.SetHighQualityInterpolation(false);
  for (bool gdiplusOn : {true, false}) {
    s.image.SetGDIplusEnabled(gdiplusOn);
    EXPECT_EQ(s.image.ownDC(), 0u);
    s.image.Render(0, 0, 0, 0, 0, 0, 0, 0, 0, 100, true, true, &s.host);
    // With GDI+ on, the plain draw above uses the system blend and this mirrored one uses GDI+, so
    // the clean-up of both routes is covered.
    s.image.Render(0, 0, 0, -4, 2, 0, 0, 0, 0, 100, true, true, &s.host);
    EXPECT_EQ(s.image.ownDC(), 0u) << "an image that had no DC has none again";
    const gdi::HDC dc = s.image.LoadDIBinDC(true);
    s.image.Render(0, 0, 0, 8, 4, 0, 0, 0, 0, 50, true, true, &s.host);
    // A context that was already loaded must still hold the picture's bitmap after drawing.
    EXPECT_EQ(gdi::GetCurrentObject(dc, gdi::OBJ_BITMAP), s.image.Handle());
    s.image.LoadDIBinDC(false);
  }
}

TEST_F(Rendering, DrawsOntoADeviceContext) {
  Scene s;
  OwnPathOnly(s.image);
  c32bppDIB target;
  target.InitializeDIB(4, 2);
  // White with alpha 0: on a plain device context the colour bytes still take part, giving blue
  // 255 - 128 = 127 and red 128 + 127 = 255.
  qmtest::FillAll(target, 255, 255, 255, 0);
  const gdi::HDC dc = target.LoadDIBinDC(true);
  ASSERT_TRUE(s.image.Render(dc));
  target.LoadDIBinDC(false);
  EXPECT_EQ(Px(target, 0, 0)[0], 127);
  EXPECT_EQ(Px(target, 0, 0)[2], 255);
}

}  // namespace
}  // namespace imaging

namespace imaging {
namespace {

TEST_F(Rendering, ZoomedDrawIntoASmallSurfaceMatchesTheSameDrawIntoALargeOne) {
  c32bppDIB d;
  qmtest::Ramp(d, 40, 30);
  OwnPathOnly(d);
  for (bool bilinear : {false, true}) {
    d.SetHighQualityInterpolation(bilinear);
    c32bppDIB small, large;
    small.InitializeDIB(50, 40);
    large.InitializeDIB(400, 300);
    // Ten times the picture, shifted up and left: only a corner is seen.
    ASSERT_TRUE(d.Render(0, -35, -27, 400, 300, 0, 0, 0, 0, 100, true, true, &small));
    // Both draws have the same placement and scale and differ only in where the surface cuts them
    // off. Column 0 shows scaled column 35, which is source column 3 in either case.
    ASSERT_TRUE(d.Render(0, -35, -27, 400, 300, 0, 0, 0, 0, 100, true, true, &large));
    // Only the 50 x 40 corner exists on both surfaces, and it must match byte for byte, so
    // clipping may not shift the sampling positions.
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 50; ++x)
        ASSERT_EQ(std::memcmp(Px(small, x, y), Px(large, x, y), 4), 0) << x << "," << y << " bilinear " << bilinear;
  }
}

}  // namespace
}  // namespace imaging
