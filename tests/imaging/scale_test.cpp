/*
 * Compares scaled sizes, resampled bytes and rotated pixels of small pictures with values worked
 * out by hand or by a second formula in the tests. Ramp pictures carry their own coordinates, the
 * column in byte 2 and the row from the top in byte 1, so an output pixel tells which source pixel
 * it came from. ScaleToArray writes rows bottom first and returns the clipped size through its
 * width and height arguments, so a later call that needs the full size must set them again.
 * Rotations are drawn onto a host and read back through Px, which counts rows from the top.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "imaging/drawing_fixture.h"

namespace imaging {
namespace {

using qmtest::Px;
using Scaling = qmtest::DrawingTest;

TEST_F(Scaling, ScaleImageModes) {
  struct Row {
    int32_t w, h, boxW, boxH, mode, expectW, expectH;
  };
  // Modes 0 and 1 use the smaller of the two box ratios and truncate: 300 x 200 in 100 x 100 has
  // ratio 1/3, so the height 66.67 becomes 66. Only mode 0 enlarges, as 50 x 40 shows. A side may
  // shrink to nothing: 3 x 7 in 1 x 1 has width 3/7, which gives 0.
  const Row rows[] = {
      {300, 200, 100, 100, 0, 100, 66}, {300, 200, 100, 100, 1, 100, 66}, {300, 200, 100, 100, 2, 100, 100},
      {300, 200, 100, 100, 3, 300, 200}, {300, 200, 100, 100, -1, 300, 200}, {50, 40, 100, 100, 0, 100, 80},
      {50, 40, 100, 100, 1, 50, 40},     {50, 200, 100, 100, 0, 25, 100},    {50, 200, 100, 100, 1, 25, 100},
      {3, 7, 1, 1, 0, 0, 1},             {3, 7, 1, 1, 1, 0, 1},              {3, 3, 5, 100, 0, 4, 4},
  };
  for (const Row& r : rows) {
    c32bppDIB d;
    d.InitializeDIB(r.w, r.h);
    // No row expects -9, so a size left unwritten fails the comparison.
    int32_t nw = -9, nh = -9;
    d.ScaleImage(r.boxW, r.boxH, nw, nh, r.mode);
    EXPECT_EQ(nw, r.expectW) << r.w << "x" << r.h << " mode " << r.mode;
    EXPECT_EQ(nh, r.expectH) << r.w << "x" << r.h << " mode " << r.mode;
  }
  c32bppDIB empty;
  int32_t nw = 7, nh = 8;
  empty.ScaleImage(10, 10, nw, nh);
  EXPECT_EQ(nw, 7);
}

TEST_F(Scaling, NearestRepeatsPixels) {
  c32bppDIB d;
  qmtest::Ramp(d, 2, 1);
  d.SetHighQualityInterpolation(false);
  WorkArray out, none;
  int32_t dw = 4, dh = 1;
  float light = 0;
  ASSERT_TRUE(d.ScaleToArray(out, none, nullptr, 0, 0, 2, 1, 0, 0, dw, dh, light));
  // Output column i reads source column floor(i * 2 / 4).
  const uint8_t expect[4] = {0, 0, 1, 1};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(out.bytes[4 * i + 2], expect[i]);
  // Rows too: 2 x 3 to 4 x 7, each output row the source row floor(j * 3 / 7) from the bottom.
  c32bppDIB tall;
  qmtest::Ramp(tall, 2, 3);
  tall.SetHighQualityInterpolation(false);
  WorkArray grid;
  dw = 4, dh = 7;
  ASSERT_TRUE(tall.ScaleToArray(grid, none, nullptr, 0, 0, 2, 3, 0, 0, dw, dh, light));
  for (int j = 0; j < 7; ++j)
    for (int i = 0; i < 4; ++i) {
      const uint8_t* p = grid.bytes.data() + (static_cast<size_t>(j) * 4 + i) * 4;
      EXPECT_EQ(p[2], i / 2) << i << "," << j;
      // Ramp rows count from the top and output rows from the bottom, hence the 2 minus. For j =
      // 3, 3 * 3 / 7 is 1, so byte 1 must be 2 - 1 = 1.
      EXPECT_EQ(p[1], 2 - j * 3 / 7) << "row " << j << " from the bottom is source row " << j * 3 / 7 << " from the bottom";
    }
}

TEST_F(Scaling, BilinearColumnOfFourToEight) {
  c32bppDIB d;
  d.InitializeDIB(1, 4);
  // Rows bottom first: R0..R3 with blue 0, 10, 20, 31.
  const uint8_t blues[4] = {0, 10, 20, 31};
  for (int r = 0; r < 4; ++r) { d.BitsPointer()[4 * r] = blues[r]; d.BitsPointer()[4 * r + 3] = 255; }
  d.SetHighQualityInterpolation(true);
  WorkArray out, none;
  int32_t dw = 1, dh = 8;
  float light = 0;
  ASSERT_TRUE(d.ScaleToArray(out, none, nullptr, 0, 0, 1, 4, 0, 0, dw, dh, light));
  // Output row r samples height r / 2. Row 5 lies midway between 20 and 31, and 25.5 is truncated
  // to 25. Row 7 falls at 3.5, past the last source row, which then counts in full and gives 31.
  const uint8_t expect[8] = {0, 5, 10, 15, 20, 25, 31, 31};
  for (int r = 0; r < 8; ++r) EXPECT_EQ(out.bytes[4 * r], expect[r]) << "row " << r;
}

TEST_F(Scaling, ClippedOutputAtNegativeOrigins) {
  c32bppDIB d;
  qmtest::Ramp(d, 10, 10);
  d.SetHighQualityInterpolation(false);
  WorkArray out, none;
  int32_t dw = 10, dh = 10;
  float light = 0;
  ASSERT_TRUE(d.ScaleToArray(out, none, nullptr, 0, 0, 10, 10, -3, 0, dw, dh, light));
  EXPECT_EQ(dw, 7);
  EXPECT_EQ(out.bytes[2], 3) << "the first column is destination column 3";
  // The call before left dw at 7. Without the reset this one would ask for a narrower picture.
  dw = 10;
  dh = 10;
  ASSERT_TRUE(d.ScaleToArray(out, none, nullptr, 0, 0, 10, 10, 0, -3, dw, dh, light));
  EXPECT_EQ(dh, 7);
  // Three rows are cut at the top. Output row 0 is still the picture's bottom row, number 9 from
  // the top.
  EXPECT_EQ(out.bytes[1], 9) << "the bottom rows are kept";
  dw = 10;
  light = 20;
  // Ten columns starting at -10 end just before column 0, so nothing is visible.
  EXPECT_FALSE(d.ScaleToArray(out, none, nullptr, 0, 0, 10, 10, -10, 0, dw, dh, light));
  EXPECT_EQ(light, 20) << "untouched on false";
}

TEST_F(Scaling, OwnRotationAngles) {
  // A 9 x 9 picture with a 3 x 3 mark left of the centre (columns 0..2, rows 3..5).
  c32bppDIB d;
  d.InitializeDIB(9, 9);
  // The mark's centre is (1, 4) and the picture's is (4, 4), so a clockwise quarter turn should
  // bring the mark to about (4, 1).
  for (int y = 3; y <= 5; ++y)
    for (int x = 0; x <= 2; ++x) qmtest::Set(d, x, y, 0, 0, 255, 255);
  OwnPathOnly(d);
  d.SetHighQualityInterpolation(false);
  d.SetAlpha(1);
  // Centre of the mark after turning, in destination pixels.
  auto turn = [&](float angle) {
    c32bppDIB host;
    host.InitializeDIB(9, 9);
    EXPECT_TRUE(d.RenderRotated(0, angle, 0, 0, 9, 9, 0, 0, 9, 9, 100, &host, -1, 0));
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 9; ++x)
        if (Px(host, x, y)[3]) { sx += x; sy += y; ++n; }
    // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and this lambda
    // returns a pair.
    EXPECT_GT(n, 0);
    return std::pair{static_cast<int>(std::lround(sx / n)), static_cast<int>(std::lround(sy / n))};
  };
  // Halves go to the even neighbour: 0.5 to 0 here, 1.5 and 2.5 to 2 below.
  EXPECT_EQ(turn(0.5f), (std::pair{1, 4})) << "0.5 turns by 0";
  const auto cw = turn(90);
  EXPECT_NEAR(cw.first, 4, 1);
  EXPECT_LE(cw.second, 2) << "clockwise: the left mark goes above the centre";
  EXPECT_EQ(turn(450), cw);
  const auto ccw = turn(-90);
  EXPECT_NEAR(ccw.first, 4, 1);
  EXPECT_GE(ccw.second, 6) << "a quarter turn counter-clockwise";
  EXPECT_EQ(turn(1.5f), turn(2.5f)) << "both round to 2";
}

// A quarter or half turn of an opaque W x H picture covers exactly W x H pixels, each the
// source pixel that the turn's exact inverse mapping names (rows counted upwards, square
// pixel (c, r) reading u = c - ox - cx, v = r - oy - cy), placed as the rotation places its
// square. No edge line is added or dropped by rounding of the sine and cosine.
TEST_F(Scaling, QuarterTurnsCoverExactlyThePicturesPixels) {
  // Whole-number sine and cosine keep the expected mapping free of rounding.
  struct Turn {
    float angle;
    int cosT, sinT;  // of theta = -angle
  };
  const Turn turns[] = {{90, 0, -1}, {180, -1, 0}, {270, 0, 1}, {-90, 0, 1}, {450, 0, -1}, {-180, -1, 0}};
  const std::pair<int, int> sizes[] = {{20, 10}, {3, 1}, {1, 3}, {7, 5}, {6, 6}, {2, 9}};
  for (const auto& [W, H] : sizes)
    for (const Turn& t : turns)
      for (bool bilinear : {false, true}) {
        c32bppDIB d;
        qmtest::Ramp(d, W, H);
        OwnPathOnly(d);
        d.SetHighQualityInterpolation(bilinear);
        // The side of the square the rotation draws is the rounded diagonal: 20 x 10 gives 22.36,
        // so 22.
        const int32_t N = static_cast<int32_t>(std::nearbyint(std::sqrt(double(W * W + H * H))));
        // An offset of N and a host more than three times as wide keep the whole square inside the
        // host, so clipping can't hide a pixel.
        const int32_t destX = N, destY = N, size = 3 * N + 2;
        c32bppDIB host;
        host.InitializeDIB(size, size);
        ASSERT_TRUE(d.RenderRotated(0, t.angle, destX, destY, W, H, 0, 0, W, H, 100, &host, -1, 0));
        const int32_t cx = W / 2, cy = H / 2, ox = (N - W) / 2, oy = (N - H) / 2;
        const int32_t left = destX + W / 2 - N / 2, top = destY + H / 2 - N / 2;
        std::string where = std::to_string(W) + "x" + std::to_string(H) + " at " + std::to_string(int(t.angle)) +
                            (bilinear ? ", bilinear" : "");
        int covered = 0, expected = 0;
        for (int32_t r = 0; r < N; ++r)
          for (int32_t c = 0; c < N; ++c) {
            const int32_t u = c - ox - cx, v = r - oy - cy;
            // For 20 x 10 at 90 degrees, cx = 10, cy = 5, ox = 1 and oy = 6. Square pixel (6, 2)
            // has u = -5 and v = -9, so x = 10 + 9 = 19 and yb = 5 - 5 = 0: the bottom right
            // source pixel lands at the bottom left.
            const int32_t x = cx + u * t.cosT + v * t.sinT, yb = cy + v * t.cosT - u * t.sinT;
            const bool inside = x >= 0 && x < W && yb >= 0 && yb < H;
            expected += inside;
            const uint8_t* p = Px(host, left + c, top + (N - 1 - r));
            if (p[3] != 0) ++covered;
            if (inside && (p[3] != 255 || p[2] != x || p[1] != H - 1 - yb))
              ADD_FAILURE() << where << ": square pixel " << c << "," << r << " shows " << int(p[2]) << "," << int(p[1])
                            << " alpha " << int(p[3]) << ", not source " << x << "," << H - 1 - yb;
          }
        // Checks the test's own mapping first. The covered count then catches pixels drawn outside
        // the picture, which the loop doesn't report.
        EXPECT_EQ(expected, W * H) << where;
        EXPECT_EQ(covered, W * H) << where;
      }
}

TEST_F(Scaling, RotationSquareIsCentredAndTransparentAtTheCorners) {
  c32bppDIB d;
  d.InitializeDIB(30, 40);
  qmtest::FillAll(d, 9, 9, 9, 255);
  d.SetAlpha(0);
  OwnPathOnly(d);
  c32bppDIB host;
  host.InitializeDIB(50, 50);
  // The diagonal of 30 x 40 is 50 and the rectangle's centre is (25, 25), so the rotation square
  // fills the host exactly and the host's corners are the square's corners.
  ASSERT_TRUE(d.RenderRotated(0, 45, 10, 5, 30, 40, 0, 0, 30, 40, 100, &host, -1, 0));
  EXPECT_EQ(Px(host, 25, 25)[3], 255) << "the centre of the destination rectangle";
  EXPECT_EQ(Px(host, 0, 0)[3], 0);
  EXPECT_EQ(Px(host, 49, 49)[3], 0);
}

}  // namespace
}  // namespace imaging

namespace imaging {
namespace {

// The bilinear sample written out as stated, for comparison with the resampler.
void ReferenceSample(const uint8_t* bits, int32_t width, double x, double y, int32_t R, int32_t T, uint8_t out[4]) {
  const int32_t xi = static_cast<int32_t>(std::floor(x)), yi = static_cast<int32_t>(std::floor(y));
  const double fx = x - xi, fy = y - yi;
  // In the last column R, or the last row T below, the edge pixel takes the full weight and the
  // fraction is dropped, so no pixel beyond the source rectangle contributes.
  const double h[2] = {xi == R ? 1.0 : 1.0 - fx, xi == R ? 0.0 : fx};
  const double v[2] = {yi == T ? 1.0 : 1.0 - fy, yi == T ? 0.0 : fy};
  double sum[4] = {0, 0, 0, 0};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) {
      // Skipping a zero weight also avoids the read: beyond the last row or column the address
      // could lie outside the bitmap.
      if (h[c] == 0 || v[r] == 0) continue;
      const uint8_t* p = bits + (static_cast<size_t>(yi + r) * width + xi + c) * 4;
      // The two weights are multiplied first. Another grouping can round differently, and the
      // floor below would turn that into a different byte.
      for (int k = 0; k < 4; ++k) sum[k] += p[k] * (h[c] * v[r]);
    }
  for (int k = 0; k < 4; ++k) out[k] = static_cast<uint8_t>(std::floor(sum[k]));
}

TEST_F(Scaling, BilinearResamplingEqualsTheStatedSampleEverywhere) {
  c32bppDIB d;
  d.InitializeDIB(13, 9);
  uint32_t rng = 7;
  for (int i = 0; i < 13 * 9; ++i) {
    rng = rng * 1664525u + 1013904223u;
    uint8_t* p = d.BitsPointer() + 4 * i;
    p[3] = static_cast<uint8_t>(rng >> 24);
    // Keeps each colour at most its alpha: 200 under alpha 128 becomes 100.
    for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(((rng >> (8 * k)) & 255) * p[3] / 255);
  }
  d.SetHighQualityInterpolation(true);
  // Output width and height, then the source rectangle as x, y, width, height.
  const int sizes[][6] = {{29, 17, 0, 0, 13, 9}, {5, 4, 2, 1, 8, 6}, {40, 3, 0, 0, 13, 9}, {7, 30, 3, 2, 5, 5}};
  for (const auto& sz : sizes) {
    WorkArray out, none;
    int32_t dw = sz[0], dh = sz[1];
    float light = 0;
    const int32_t sx = sz[2], sy = sz[3], sw = sz[4], sh = sz[5];
    ASSERT_TRUE(d.ScaleToArray(out, none, nullptr, sx, sy, sw, sh, 0, 0, dw, dh, light));
    // The rectangle's y counts from the top but the bits start at the bottom. For y = 1 and height
    // 6, yb = 9 - 6 - 1 = 2 and T = 7.
    const int32_t yb = 9 - sh - sy, R = sx + sw - 1, T = yb + sh - 1;
    for (int32_t j = 0; j < dh; ++j)
      for (int32_t i = 0; i < dw; ++i) {
        uint8_t want[4];
        ReferenceSample(d.BitsPointer(), 13, i * (double(sw) / dw) + sx, j * (double(sh) / dh) + yb, R, T, want);
        ASSERT_EQ(std::memcmp(out.bytes.data() + (static_cast<size_t>(j) * dw + i) * 4, want, 4), 0)
            << dw << "x" << dh << " at " << i << "," << j;
      }
  }
}

}  // namespace
}  // namespace imaging
