/*
 * Checks the blurred one-colour shadow made from an image's alpha. The shadow comes back as a new
 * image, grown by the blur radius on each side, and the expected alphas are box averages worked
 * out by hand.
 */
#include <gtest/gtest.h>

#include "dib_pixels_support.h"
#include "imaging/c32bppdib.h"
#include "imaging/handle_check.h"

namespace {

using imaging::c32bppDIB;
using qmtest::Bgra;
using DropShadow = qmtest::HandleCheckedTest;

TEST_F(DropShadow, NoImageGivesNoShadow) {
  c32bppDIB d;
  EXPECT_EQ(d.CreateDropShadow(), nullptr);
}

TEST_F(DropShadow, RadiusIsClampedAndWidensTheShadow) {
  c32bppDIB d;
  ASSERT_TRUE(d.InitializeDIB(5, 3));
  // The radius is held to 0 through 10 and adds twice its value to both sides: 4 adds 8, while 25
  // counts as 10 and adds 20.
  const struct {
    int32_t blur, extra;
  } cases[] = {{-3, 0}, {0, 0}, {4, 8}, {10, 20}, {25, 20}};
  for (const auto& c : cases) {
    const auto s = d.CreateDropShadow(c.blur);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Width(), 5 + c.extra) << c.blur;
    EXPECT_EQ(s->Height(), 3 + c.extra) << c.blur;
    EXPECT_EQ(s->Alpha(), 2);
    EXPECT_EQ(s->ImageType(), 7);
  }
}

TEST_F(DropShadow, RadiusZeroKeepsTheSilhouetteInColour) {
  c32bppDIB d;
  ASSERT_TRUE(d.InitializeDIB(2, 2));
  qmtest::SetBgra(d, 0, 0, 10, 20, 30, 255);
  qmtest::SetBgra(d, 1, 1, 5, 5, 5, 51);
  const auto s = d.CreateDropShadow(0, 0x0000FF);  // red
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Bgra(*s, 0, 0), (std::vector<uint8_t>{0, 0, 255, 255}));
  // The source colour is dropped and only its alpha of 51 counts. Red is stored premultiplied: 255
  // * 51 / 255 = 51.
  EXPECT_EQ(Bgra(*s, 1, 1), (std::vector<uint8_t>{0, 0, 51, 51}));
  EXPECT_EQ(Bgra(*s, 1, 0), (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST_F(DropShadow, OnePixelBlursIntoNinthsAndTheSourceStays) {
  c32bppDIB d;
  ASSERT_TRUE(d.InitializeDIB(1, 1));
  qmtest::SetBgra(d, 0, 0, 1, 2, 3, 255);
  const auto s = d.CreateDropShadow(1);
  ASSERT_NE(s, nullptr);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(Bgra(*s, x, y), (std::vector<uint8_t>{21, 21, 21, 28}));
  EXPECT_EQ(Bgra(d, 0, 0), (std::vector<uint8_t>{1, 2, 3, 255}));
}

TEST_F(DropShadow, OpaqueSourceGivesExactColourInsideAndSoftEdges) {
  c32bppDIB d;
  ASSERT_TRUE(d.InitializeDIB(4, 3));
  qmtest::FillBgra(d, 9, 9, 9, 255);
  const auto s = d.CreateDropShadow(1, 0x204060);
  ASSERT_NE(s, nullptr);
  // All nine pixels of the window around (2, 2) are opaque, so the colour arrives unscaled.
  EXPECT_EQ(Bgra(*s, 2, 2), (std::vector<uint8_t>{0x20, 0x40, 0x60, 255}));
  EXPECT_EQ(Bgra(*s, 0, 0)[3], 28);
  EXPECT_EQ(Bgra(*s, 5, 4)[3], 28);  // last column and last row too
  // At a corner of the source 4 of 9 window pixels are opaque: 4 * 255 / 9 gives 113. The
  // outermost corner sees only one, hence 28.
  EXPECT_EQ(Bgra(*s, 1, 1)[3], 113);
  EXPECT_EQ(Bgra(*s, 4, 3)[3], 113);
}

}  // namespace
