/*
 * Checks the pixel tone functions on small arrays whose results can be worked out by hand. A test
 * writes red, green and blue into a PixelArray2D, runs a tone or ReplaceColor on it in place, and
 * reads the pixels back with PixelOf. Nearly all expected values are exact, so a change in
 * rounding or in the order of the steps shows up here. The last test fixes the row layout that the
 * byte offsets in the others rely on.
 */
#include "retouch/pixel_tones.h"

#include <gtest/gtest.h>

namespace retouch {
namespace {

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

// The bytes of a pixel lie blue, green, red, and at() takes a byte column, so red is at offset 2.
PixelArray2D OnePixel(Rgb c) {
  auto a = PixelArray2D::Sized(1, 1);
  a.at(2, 0) = static_cast<uint8_t>(c.r);
  a.at(1, 0) = static_cast<uint8_t>(c.g);
  a.at(0, 0) = static_cast<uint8_t>(c.b);
  return a;
}
Rgb PixelOf(const PixelArray2D& a, int x = 0, int y = 0) {
  return {a.at(3 * x + 2, y), a.at(3 * x + 1, y), a.at(3 * x, y)};
}

// Entry i is 255 * (i / 255) ^ (1 / gamma), rounded: entry 64 at gamma 1.8 comes to 118.3 and is
// stored as 118.
TEST(Sepia, GammaTableEntries) {
  const auto t = SepiaGammaTable(1.8f);
  EXPECT_EQ(t[0], 0);
  EXPECT_EQ(t[1], 12);
  EXPECT_EQ(t[64], 118);
  EXPECT_EQ(t[128], 174);
  EXPECT_EQ(t[200], 223);
  EXPECT_EQ(t[255], 255);
  const auto identity = SepiaGammaTable(1.0f);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(identity[i], i);
}

// The curve's exponent is 1 / gamma, which does not exist for zero.
TEST(Sepia, GammaOfZeroOrBelowFallsBackToTheIdentity) {
  EXPECT_EQ(SepiaGammaTable(0.0f), SepiaGammaTable(1.0f));
  EXPECT_EQ(SepiaGammaTable(-2.0f), SepiaGammaTable(1.0f));
}

struct SepiaCase {
  float gamma;
  Rgb in, out;
};

TEST(Sepia, TonesPixels) {
  // The gamma table comes after the toning: mid grey tones to 112, 56, 14, as the gamma 1.0 row
  // shows, and the 1.8 table turns these into 161, 110, 51.
  const SepiaCase cases[] = {
      {1.8f, {128, 128, 128}, {161, 110, 51}},
      {1.8f, {200, 100, 50}, {115, 60, 17}},
      {1.8f, {255, 0, 0}, {42, 0, 0}},  // 1.75 x 6 = 10.5 rounds to 10
      {1.8f, {0, 0, 0}, {0, 0, 0}},
      {1.8f, {255, 255, 255}, {255, 255, 255}},
      {1.0f, {128, 128, 128}, {112, 56, 14}},
  };
  for (const auto& c : cases) {
    auto a = OnePixel(c.in);
    ToneSepia(a, c.gamma);
    EXPECT_EQ(PixelOf(a), c.out) << c.in.r << "," << c.in.g << "," << c.in.b << " gamma " << c.gamma;
  }
}

struct ColorizeCase {
  float hue;
  Rgb in, out;
};

TEST(Colorize, ReplacesTheHueKeepingSaturationAndLightness) {
  // Hue counts sixths of the colour circle from red at 0, so 2 is green, 4 is blue and -1 is
  // magenta. The largest and smallest channel values, here 200 and 50, stay and only change
  // places.
  const ColorizeCase cases[] = {
      {2.0f, {200, 100, 50}, {50, 200, 50}},
      {4.0f, {200, 100, 50}, {50, 50, 200}},
      {-1.0f, {200, 100, 50}, {200, 50, 200}},
      {-0.5f, {255, 0, 0}, {255, 0, 128}},  // the strip's column 30
      {2.0f, {90, 90, 90}, {90, 90, 90}},   // grey stays grey
  };
  for (const auto& c : cases) {
    auto a = OnePixel(c.in);
    ToneColorize(a, c.hue);
    EXPECT_EQ(PixelOf(a), c.out) << "hue " << c.hue;
  }
}

TEST(Colorize, HueIsLimitedToMinusOneToFive) {
  // The hue is limited, not wrapped: 7 taken round the circle of six would be 1, yellow, but must
  // give the magenta of 5.
  for (auto [outside, limit] : {std::pair{7.0f, 5.0f}, std::pair{-3.0f, -1.0f}}) {
    auto a = OnePixel({200, 100, 50});
    auto b = OnePixel({200, 100, 50});
    ToneColorize(a, outside);
    ToneColorize(b, limit);
    EXPECT_EQ(PixelOf(a), PixelOf(b));
  }
}

TEST(Colorize, ForcedSaturationAppliesToGreys) {
  auto a = OnePixel({128, 128, 128});
  ToneColorize(a, 0.0f, true, 1.0f);
  const Rgb p = PixelOf(a);
  EXPECT_EQ(p.r, 255);
  EXPECT_EQ(p.b, p.g);
}

TEST(Tones, WalkEveryPixelOnceAndReportColumns) {
  // Five pixels fill 15 bytes of a 16-byte row, which leaves byte 15 as padding. Width and height
  // differ, so a count of rows cannot pass for columns.
  auto a = PixelArray2D::Sized(5, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) a.at(3 * x + 2, y) = 255;
  int columns = 0;
  ToneSepia(a, 1.8f, [&](int done) { columns = done; });
  EXPECT_EQ(columns, 5);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(PixelOf(a, x, y), (Rgb{42, 0, 0}));
  // padding and the spare row are left alone
  for (int y = 0; y < 4; ++y) EXPECT_EQ(a.at(15, y), 0);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(a.at(i, 3), 0);
}

TEST(ReplaceColor, ChangesOnlyExactMatchesToTheKey) {
  const uint32_t key = 0x41403F;     // red 3F, green 40, blue 41
  const uint32_t found = 0x607080;   // red 80, green 70, blue 60
  auto a = PixelArray2D::Sized(3, 1);
  // The second and third pixels miss the colour by one, in red and in blue.
  const Rgb in[] = {{0x80, 0x70, 0x60}, {0x81, 0x70, 0x60}, {0x80, 0x70, 0x61}};
  for (int x = 0; x < 3; ++x) {
    a.at(3 * x + 2, 0) = static_cast<uint8_t>(in[x].r);
    a.at(3 * x + 1, 0) = static_cast<uint8_t>(in[x].g);
    a.at(3 * x, 0) = static_cast<uint8_t>(in[x].b);
  }
  ReplaceColor(a, found, key);
  EXPECT_EQ(PixelOf(a, 0), (Rgb{0x3F, 0x40, 0x41}));
  EXPECT_EQ(PixelOf(a, 1), in[1]);
  EXPECT_EQ(PixelOf(a, 2), in[2]);
  const auto before = a.bytes;
  ReplaceColor(a, 0x010203, key);  // a colour no pixel has
  EXPECT_EQ(a.bytes, before);
}

TEST(PixelArray, RowsArePaddedAndOneRowLonger) {
  // The stride is 3 * w rounded up to a multiple of 4: width 5 needs 15 bytes and takes 16, while
  // 200 and 4 need no padding.
  const struct { int w, stride; } cases[] = {{5, 16}, {200, 600}, {4, 12}, {1, 4}, {3, 12}};
  for (const auto& c : cases) {
    const auto a = PixelArray2D::Sized(c.w, 3);
    EXPECT_EQ(a.stride, c.stride) << c.w;
    EXPECT_EQ(a.bytes.size(), static_cast<size_t>(c.stride) * 4);
  }
}

}  // namespace
}  // namespace retouch
