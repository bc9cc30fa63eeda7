// The geometry members that draw through Render: resize, mirror, tile, and the drawn shadow.
#include <gtest/gtest.h>

#include <string>

#include "dib_pixels_support.h"
#include "imaging/c32bppdib.h"
#include "imaging/handle_check.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/handles.h"

namespace {

using imaging::c32bppDIB;
using qmtest::Bgra;
using GeometryDrawing = qmtest::HandleCheckedTest;

// An opaque W x H picture whose blue byte is 10 x column + row + 1.
void Numbered(c32bppDIB& d, int32_t w, int32_t h) {
  // Blue identifies the source pixel, for example 33 for column 3, row 2, while the constant 7, 9
  // and 255 reveal damage to the other bytes. A failed ASSERT here leaves only this helper, not
  // the calling test.
  ASSERT_TRUE(d.InitializeDIB(w, h));
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) qmtest::SetBgra(d, x, y, static_cast<uint8_t>(10 * x + y + 1), 7, 9, 255);
  d.SetAlpha(0);
  d.SetImageType(1);
}

// The ways Resize may go, chosen by the image's settings.
struct Path {
  const char* name;
  bool gdiplus, highQuality, alphaBlend;
};
// The order matters: MirrorAndScaleInOneStep picks the nearest-pixel entry by its index, 3.
const Path kPaths[] = {
    {"drawing layer, high quality", true, true, true},
    {"system blend", true, false, true},
    {"own scaling, bilinear", false, true, true},
    {"own scaling, nearest", false, false, false},
};
void Apply(c32bppDIB& d, const Path& p) {
  d.SetGDIplusEnabled(p.gdiplus);
  d.SetHighQualityInterpolation(p.highQuality);
  d.SetAlphaBlendFriendly(p.alphaBlend);
}

// A size of 0 stands for the current one, so (0, 0), (4, 3) and (0, 3) all ask for 4 x 3. The
// unchanged handle shows that the bitmap was not even recreated. An image without a bitmap is
// refused instead.
TEST_F(GeometryDrawing, ResizeToTheSameSizeChangesNothing) {
  c32bppDIB empty;
  EXPECT_FALSE(empty.Resize(4, 4));
  c32bppDIB d;
  Numbered(d, 4, 3);
  const auto before = qmtest::AllPixels(d);
  const uintptr_t handle = d.Handle();
  EXPECT_TRUE(d.Resize(0, 0));
  EXPECT_TRUE(d.Resize(4, 3));
  EXPECT_TRUE(d.Resize(0, 3));
  EXPECT_EQ(d.Handle(), handle);
  EXPECT_EQ(qmtest::AllPixels(d), before);
}

TEST_F(GeometryDrawing, NegativeWidthMirrorsOnEveryPath) {
  for (const Path& p : kPaths) {
    c32bppDIB d;
    Numbered(d, 4, 3);
    Apply(d, p);
    // The sign only asks for a mirror; the resulting width is 4 again. Pixel (0, 0) then holds
    // source column 3, blue 31. No scaling takes place, so even the interpolating paths must match
    // exactly.
    ASSERT_TRUE(d.Resize(-4, 3)) << p.name;
    ASSERT_EQ(d.Width(), 4);
    ASSERT_EQ(d.Height(), 3);
    for (int32_t y = 0; y < 3; ++y)
      for (int32_t x = 0; x < 4; ++x)
        EXPECT_EQ(Bgra(d, x, y), (std::vector<uint8_t>{static_cast<uint8_t>(10 * (3 - x) + y + 1), 7, 9, 255}))
            << p.name << " " << x << "," << y;
  }
}

TEST_F(GeometryDrawing, NegativeHeightMirrorsOnEveryPath) {
  for (const Path& p : kPaths) {
    c32bppDIB d;
    Numbered(d, 4, 3);
    Apply(d, p);
    // Row 0 now shows source row 2, so pixel (0, 0) has blue 3 where it had 1.
    ASSERT_TRUE(d.Resize(4, -3)) << p.name;
    for (int32_t y = 0; y < 3; ++y)
      for (int32_t x = 0; x < 4; ++x)
        EXPECT_EQ(Bgra(d, x, y), (std::vector<uint8_t>{static_cast<uint8_t>(10 * x + (2 - y) + 1), 7, 9, 255}))
            << p.name << " " << x << "," << y;
  }
}

TEST_F(GeometryDrawing, ResizeScalesAndKeepsTheSettingsThatTravel) {
  for (const Path& p : kPaths) {
    c32bppDIB d;
    ASSERT_TRUE(d.InitializeDIB(4, 2));
    // One flat colour makes the expected result the same for every scaling method. The colours may
    // be off by 1 from rounding, but alpha must stay exactly 255 or an opaque picture would turn
    // slightly see-through.
    qmtest::FillBgra(d, 40, 80, 120, 255);
    d.SetAlpha(0);
    d.SetImageType(9);
    d.SetOriginalFormat({5, 6});
    d.SetTag(std::string("tag"));
    Apply(d, p);
    ASSERT_TRUE(d.Resize(8, 4)) << p.name;
    EXPECT_EQ(d.Width(), 8);
    EXPECT_EQ(d.Height(), 4);
    EXPECT_EQ(d.ImageType(), 9);
    EXPECT_EQ(d.Alpha(), 0);
    std::vector<uint8_t> kept;
    EXPECT_TRUE(d.GetOrginalFormat(kept));
    EXPECT_EQ(kept, (std::vector<uint8_t>{5, 6}));
    EXPECT_EQ(std::any_cast<std::string>(d.Tag()), "tag");
    for (int32_t y = 0; y < 4; ++y)
      for (int32_t x = 0; x < 8; ++x) {
        const auto px = Bgra(d, x, y);
        EXPECT_NEAR(px[0], 40, 1) << p.name;
        EXPECT_NEAR(px[2], 120, 1) << p.name;
        EXPECT_EQ(px[3], 255) << p.name;
      }
  }
}

TEST_F(GeometryDrawing, MirrorAndScaleInOneStep) {
  c32bppDIB d;
  Numbered(d, 2, 1);
  // Nearest-pixel scaling doubles each source column without mixing, which gives blue 11, 11, 1, 1
  // across. An interpolating path could blend the two values, so exact numbers could not be
  // expected.
  Apply(d, kPaths[3]);
  ASSERT_TRUE(d.Resize(-4, 1));
  ASSERT_EQ(d.Width(), 4);
  EXPECT_EQ(Bgra(d, 0, 0)[0], 11);  // column 1 first, then column 0
  EXPECT_EQ(Bgra(d, 3, 0)[0], 1);
}

TEST_F(GeometryDrawing, MirrorBothWaysIsAHalfTurn) {
  c32bppDIB d;
  EXPECT_FALSE(d.MirrorImage(true, true));
  Numbered(d, 3, 2);
  EXPECT_FALSE(d.MirrorImage(false, false));
  // Pixel (0, 0) now holds source column 2, row 1, blue 22. The vertical mirror further down
  // undoes the row change only, leaving column 2, row 0, blue 21. Asking for neither direction is
  // refused rather than treated as a successful no-op.
  ASSERT_TRUE(d.MirrorImage(true, true));
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(Bgra(d, x, y)[0], 10 * (2 - x) + (1 - y) + 1);
  ASSERT_TRUE(d.MirrorImage(false, true));
  EXPECT_EQ(Bgra(d, 0, 0)[0], 10 * 2 + 1);
  EXPECT_EQ(d.ImageType(), 1);
  EXPECT_EQ(d.Alpha(), 0);
}

// A device context over a W x H 32-bit bitmap, all bytes 0.
struct Target {
  c32bppDIB image;
  gdi::HDC dc = 0;
  Target(int32_t w, int32_t h) {
    image.InitializeDIB(w, h);
    dc = image.LoadDIBinDC(true);
  }
  // The destructor body runs before the members are destroyed, so the bitmap leaves the device
  // context while the image still exists.
  ~Target() { image.LoadDIBinDC(false); }
  // The tile letter at each pixel: 'a' + index of the source pixel, '.' where nothing.
  std::vector<std::string> Letters() const {
    std::vector<std::string> rows;
    for (int32_t y = 0; y < image.Height(); ++y) {
      std::string row;
      for (int32_t x = 0; x < image.Width(); ++x) {
        const auto p = Bgra(image, x, y);
        // Alpha 0 means never drawn, which works because the bitmap starts as all zeros and the
        // test tiles are opaque.
        row += p[3] == 0 ? '.' : static_cast<char>(p[0]);
      }
      rows.push_back(row);
    }
    return rows;
  }
};

// Stores each character in the blue byte of an opaque pixel, the reverse of Target::Letters. There
// must be at least one row, and no row may be shorter than the first, which sets the width.
void Letters(c32bppDIB& d, const std::vector<std::string>& rows) {
  ASSERT_TRUE(d.InitializeDIB(static_cast<int32_t>(rows[0].size()), static_cast<int32_t>(rows.size())));
  for (int32_t y = 0; y < d.Height(); ++y)
    for (int32_t x = 0; x < d.Width(); ++x) qmtest::SetBgra(d, x, y, static_cast<uint8_t>(rows[y][x]), 0, 0, 255);
  d.SetAlpha(0);
}

TEST_F(GeometryDrawing, TileRefusesNothingToDrawOn) {
  c32bppDIB d, empty;
  Letters(d, {"ab"});
  Target t(4, 4);
  // The refusals in turn: no device context, no image, a zero width and a negative height.
  EXPECT_FALSE(d.TileImage(0, 0, 0, 4, 4));
  EXPECT_FALSE(empty.TileImage(t.dc, 0, 0, 4, 4));
  EXPECT_FALSE(d.TileImage(t.dc, 0, 0, 0, 4));
  EXPECT_FALSE(d.TileImage(t.dc, 0, 0, 4, -1));
}

TEST_F(GeometryDrawing, TileStaggeredWithGaps) {
  c32bppDIB d;
  Letters(d, {"abc", "def"});
  Target t(10, 5);
  // With gaps of 1 the 3 x 2 tile repeats every 4 columns and 3 rows, so row 2 stays blank. The
  // second row of tiles sits one pixel further left and therefore opens with 'b' and 'e'. Tiles
  // that cross the right or bottom edge are cut there.
  ASSERT_TRUE(d.TileImage(t.dc, 0, 0, 10, 5, 0, 0, 1, 1, true));
  EXPECT_EQ(t.Letters(), (std::vector<std::string>{"abc.abc.ab", "def.def.de", "..........", "b.abc.abc.",
                                                   "e.def.def."}));
}

TEST_F(GeometryDrawing, TileOneRowHighRepeatsAcrossAtAnOffset) {
  c32bppDIB d;
  Letters(d, {"ab"});
  Target t(9, 3);
  // The area is x = 1 to 7 on row 1, so the fourth tile is cut after its 'a' and everything around
  // the area stays blank. The vertical gap of 5 has no effect because there is only one row of
  // tiles.
  ASSERT_TRUE(d.TileImage(t.dc, 1, 1, 7, 1, 0, 0, 0, 5));
  EXPECT_EQ(t.Letters(), (std::vector<std::string>{".........", ".abababa.", "........."}));
}

TEST_F(GeometryDrawing, TileFlipsAlternateTiles) {
  c32bppDIB d;
  Letters(d, {"abc", "def"});
  Target t(10, 2);
  // Every second tile across is mirrored: abc, cba, abc, then the first column of another cba, cut
  // off at width 10.
  ASSERT_TRUE(d.TileImage(t.dc, 0, 0, 10, 2, 0, 0, 0, 0, false, true));
  EXPECT_EQ(t.Letters(), (std::vector<std::string>{"abccbaabcc", "deffeddeff"}));
}

TEST_F(GeometryDrawing, TileSmallerThanOneTileDrawsTheImageScaled) {
  c32bppDIB d;
  ASSERT_TRUE(d.InitializeDIB(10, 10));
  qmtest::FillBgra(d, 50, 60, 70, 255);
  d.SetAlpha(0);
  Target t(8, 8);
  // The 4 x 4 area covers x and y from 2 to 5, so (5, 5) is its last pixel and (6, 6) must stay
  // untouched although the image is 10 x 10.
  ASSERT_TRUE(d.TileImage(t.dc, 2, 2, 4, 4));
  EXPECT_EQ(Bgra(t.image, 2, 2), (std::vector<uint8_t>{50, 60, 70, 255}));
  EXPECT_EQ(Bgra(t.image, 5, 5), (std::vector<uint8_t>{50, 60, 70, 255}));
  EXPECT_EQ(Bgra(t.image, 6, 6), (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST_F(GeometryDrawing, TileLeavesTheImageAndItsSettings) {
  c32bppDIB d;
  Letters(d, {"ab", "cd"});
  d.SetHighQualityInterpolation(false);
  const auto before = qmtest::AllPixels(d);
  Target t(9, 9);
  ASSERT_TRUE(d.TileImage(t.dc, 0, 0, 9, 9, 3, 3));
  EXPECT_EQ(qmtest::AllPixels(d), before);
  EXPECT_FALSE(d.HighQualityInterpolation()) << "the caller's interpolation setting stays";
}

TEST_F(GeometryDrawing, ShadowIsDrawnAtItsOwnSize) {
  c32bppDIB empty;
  Target t(12, 12);
  EXPECT_FALSE(empty.RenderDropShadow_JIT(t.dc, 0, 0));
  c32bppDIB d;
  ASSERT_TRUE(d.InitializeDIB(4, 4));
  qmtest::FillBgra(d, 255, 255, 255, 255);
  // A blur of 1 widens the 4 x 4 shape to 6 x 6, covering 2 to 7 in the target, which leaves (1,
  // 1) and (8, 8) blank. Each shadow pixel averages a 3 x 3 block: at the corner one of nine is
  // covered, 255 / 9 = 28, while at (5, 5) all nine are.
  ASSERT_TRUE(d.RenderDropShadow_JIT(t.dc, 2, 2, 1, 0xFFFFFF, 100));
  EXPECT_EQ(Bgra(t.image, 2 + 3, 2 + 3), (std::vector<uint8_t>{255, 255, 255, 255}));  // fully inside
  EXPECT_EQ(Bgra(t.image, 2, 2)[3], 28);                                              // soft corner
  EXPECT_EQ(Bgra(t.image, 1, 1)[3], 0);
  EXPECT_EQ(Bgra(t.image, 8, 8)[3], 0);
  EXPECT_EQ(Bgra(d, 0, 0), (std::vector<uint8_t>{255, 255, 255, 255}));
}

}  // namespace
