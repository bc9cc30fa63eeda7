/*
 * Blurs the alpha of small grids and compares the shadow with hand-worked values and with a direct
 * sum over the window. Blur allocates a shadow wider and higher than the source by the radius on
 * each side, and BlurShadowAlpha fills it through views of both grids. Each shadow alpha is the
 * window's alpha sum divided by the full window area, rounded down.
 */
#include "imaging/shadow_blur.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// Four bytes a pixel, zeroed at the start. The view points into bytes, so the grid must outlive
// it.
struct Grid {
  int32_t w, h;
  std::vector<uint8_t> bytes;
  Grid(int32_t width, int32_t height) : w(width), h(height), bytes(static_cast<size_t>(width) * height * 4) {}
  codecs::ByteView2D view() { return {bytes.data(), w * 4, h}; }
  uint8_t* at(int32_t x, int32_t row) { return bytes.data() + (static_cast<size_t>(row) * w + x) * 4; }
};

Grid Blur(Grid& src, int32_t r, uint32_t color) {
  Grid shadow(src.w + 2 * r, src.h + 2 * r);
  imaging::BlurShadowAlpha(src.view(), src.w, src.h, r, color, shadow.view());
  return shadow;
}

TEST(ShadowBlur, SingleOpaquePixelSpreadsEvenly) {
  Grid src(1, 1);
  src.at(0, 0)[3] = 255;
  Grid shadow = Blur(src, 1, 0xC0C0C0);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) {
      const uint8_t* p = shadow.at(x, y);
      // One opaque pixel in a window of nine gives 255 / 9 = 28, and the colour follows as 28 *
      // 192 / 255 = 21.
      EXPECT_EQ(p[3], 28);
      EXPECT_EQ(p[0], 21);
      EXPECT_EQ(p[1], 21);
      EXPECT_EQ(p[2], 21);
    }
}

TEST(ShadowBlur, OpaqueSourceKeepsExactColourInsideAndSoftCorners) {
  Grid src(3, 3);
  for (int i = 0; i < 9; ++i) src.bytes[4 * i + 3] = 255;
  Grid shadow = Blur(src, 1, 0x123456);  // red 0x56, green 0x34, blue 0x12
  const uint8_t* centre = shadow.at(2, 2);
  EXPECT_EQ(centre[3], 255);
  EXPECT_EQ(centre[2], 0x56);
  EXPECT_EQ(centre[1], 0x34);
  EXPECT_EQ(centre[0], 0x12);
  // A corner window holds one source pixel, 255 / 9 = 28. One step inwards it holds four, 1020 / 9
  // = 113.
  for (auto [x, y] : {std::pair{0, 0}, {4, 0}, {0, 4}, {4, 4}}) EXPECT_EQ(shadow.at(x, y)[3], 28);
  for (auto [x, y] : {std::pair{1, 1}, {3, 1}, {1, 3}, {3, 3}}) EXPECT_EQ(shadow.at(x, y)[3], 113);
}

TEST(ShadowBlur, RadiusZeroCopiesAlphaInColour) {
  Grid src(4, 2);
  const uint8_t alphas[] = {0, 10, 128, 255, 1, 254, 77, 0};
  for (int i = 0; i < 8; ++i) {
    src.bytes[4 * i] = 99;  // colours of the source play no part
    src.bytes[4 * i + 3] = alphas[i];
  }
  Grid shadow = Blur(src, 0, 0x0000FF);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(shadow.bytes[4 * i + 3], alphas[i]);
    EXPECT_EQ(shadow.bytes[4 * i + 2], alphas[i] * 255 / 255);
    EXPECT_EQ(shadow.bytes[4 * i + 0], 0);
  }
}

TEST(ShadowBlur, MatchesTheDirectWindowSumEverywhere) {
  // Uneven sizes so that the last column and last row of source and shadow are exercised.
  std::mt19937 rng(7);
  Grid src(7, 5);
  for (int i = 0; i < 35; ++i) src.bytes[4 * i + 3] = static_cast<uint8_t>(rng() % 256);
  // At radius 3 the window is 7 x 7, as wide as the source and higher than it.
  for (int r : {1, 2, 3}) {
    Grid shadow = Blur(src, r, 0xFFFFFF);
    const int n = 2 * r + 1;
    for (int Y = 0; Y < shadow.h; ++Y)
      for (int X = 0; X < shadow.w; ++X) {
        int sum = 0;
        // The shadow starts r pixels before the source, so shadow pixel X is centred on source X -
        // r and its window runs from X - 2r to X.
        for (int y = Y - 2 * r; y <= Y; ++y)
          for (int x = X - 2 * r; x <= X; ++x)
            if (x >= 0 && y >= 0 && x < src.w && y < src.h) sum += src.at(x, y)[3];
        // The divisor stays n * n at the edges, where pixels outside the source count as 0.
        ASSERT_EQ(shadow.at(X, Y)[3], sum / (n * n)) << r << ": " << X << "," << Y;
        ASSERT_EQ(shadow.at(X, Y)[0], shadow.at(X, Y)[3]);
      }
  }
}

}  // namespace
