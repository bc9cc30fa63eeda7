/*
 * Checks the arithmetic behind gradient fills: bringing an angle into one turn, blending the
 * colour steps, rotating points and listing the lines that sweep an area. The line walk returns a
 * flat list of points in which two neighbours form one line, and Lines pairs them up for the
 * checks. Coordinates are screen coordinates with y growing downwards. The order of the lines
 * matters as much as their position, since it sets the direction of the sweep.
 */
#include "imaging/gradient_lines.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using imaging::GradientPoint;

TEST(GradientAngle, IsBroughtIntoOneTurn) {
  const struct {
    double in;
    // Whole turns are added or removed: 450 - 360 = 90 and -450 + 720 = 270. A full turn gives 0,
    // so 360 itself is not a result.
    float out;
  } cases[] = {{-90, 270}, {720, 0}, {360, 0}, {450, 90}, {0, 0}, {359.5, 359.5f}, {-450, 270}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(imaging::NormalizeGradientAngle(c.in), c.out) << c.in;
}

TEST(GradientBlend, LastStepIsTwiceTheOthers) {
  std::vector<int32_t> colors;
  EXPECT_EQ(imaging::BlendGradientColors(0x000000, 0xFFFFFF, 4, colors), 4);
  // The range is divided by the number of steps, not by one less: 255 / 4 = 63.75 gives 0x40 and
  // 0x80 after rounding. The last entry is then the exact end colour, so the final jump is about
  // double.
  EXPECT_EQ(colors, (std::vector<int32_t>{0x000000, 0x404040, 0x808080, 0xFFFFFF}));
  EXPECT_EQ(imaging::BlendGradientColors(0x000000, 0xFFFFFF, 3, colors), 3);
  EXPECT_EQ(colors, (std::vector<int32_t>{0x000000, 0x555555, 0xFFFFFF}));
}

TEST(GradientBlend, FewerThanTwoStepsGiveTheTwoEnds) {
  for (int32_t steps : {0, 1, -5}) {
    // The vector starts with four entries to show that old contents are replaced, not appended to.
    std::vector<int32_t> colors{7, 7, 7, 7};
    EXPECT_EQ(imaging::BlendGradientColors(0x123456, 0x654321, steps, colors), 2);
    EXPECT_EQ(colors, (std::vector<int32_t>{0x123456, 0x654321}));
  }
}

TEST(GradientBlend, ChannelsRunSeparatelyAndDownwards) {
  // Red falls 200 -> 0 while blue rises 0 -> 100 in 5 steps (increments -40 and 20).
  std::vector<int32_t> colors;
  imaging::BlendGradientColors(200, 100 << 16, 5, colors);
  // Red sits in the low byte and blue in the third. Red drops by 40 up to 80, then by 80 to reach
  // 0.
  EXPECT_EQ(colors, (std::vector<int32_t>{200, 160 + (20 << 16), 120 + (40 << 16), 80 + (60 << 16), 100 << 16}));
}

TEST(GradientRotate, PositiveAngleTurnsCounterClockwiseOnScreen) {
  imaging::GradientPointF p{10, 0};
  imaging::RotateGradientPoint({0, 0}, p, 90);
  EXPECT_NEAR(p.x, 0, 1e-5);
  EXPECT_NEAR(p.y, -10, 1e-5);  // up on the screen
}

TEST(GradientSafeDivide, ZeroDivisorGivesZero) {
  EXPECT_EQ(imaging::SafeDivide(5, 0), 0.0);
  EXPECT_EQ(imaging::SafeDivide(5, 2), 2.5);
}

// The lines (start, end) of a walk.
std::vector<std::pair<GradientPoint, GradientPoint>> Lines(const std::vector<GradientPoint>& pts) {
  std::vector<std::pair<GradientPoint, GradientPoint>> lines;
  // Testing k + 1 keeps the pair inside the list, so an unpaired last point would be dropped.
  for (size_t k = 0; k + 1 < pts.size(); k += 2) lines.push_back({pts[k], pts[k + 1]});
  return lines;
}

TEST(GradientLines, AngleZeroSweepsVerticalLinesFromTheLeft) {
  const auto pts = imaging::GradientLinePoints(0, 4, 2);
  ASSERT_TRUE(pts);
  // Twelve points are six lines, two more than the width of 4. Each runs from y = 5 to y = -3, 4
  // either side of the middle at y = 1, so it overshoots the height of 2.
  ASSERT_EQ(pts->size(), 12u);
  const auto lines = Lines(*pts);
  for (int x = 0; x < 6; ++x) {
    EXPECT_EQ(lines[x].first, (GradientPoint{x, 5}));
    EXPECT_EQ(lines[x].second, (GradientPoint{x, -3}));
  }
}

TEST(GradientLines, AngleNinetySweepsHorizontalLinesFromTheBottom) {
  const auto pts = imaging::GradientLinePoints(90, 4, 2);
  ASSERT_TRUE(pts);
  const auto lines = Lines(*pts);
  ASSERT_EQ(lines.size(), 4u);
  for (int k = 0; k < 4; ++k) {
    // The sweep begins at y = 2, the lower edge, and climbs to -1. There are height + 2 = 4 lines.
    EXPECT_EQ(lines[k].first, (GradientPoint{6, 2 - k}));
    EXPECT_EQ(lines[k].second, (GradientPoint{-2, 2 - k}));
  }
}

TEST(GradientLines, AngleOneEightySweepsFromTheRight) {
  const auto pts = imaging::GradientLinePoints(180, 6, 6);
  ASSERT_TRUE(pts);
  const auto lines = Lines(*pts);
  ASSERT_EQ(lines.size(), 8u);
  for (int k = 0; k < 8; ++k) {
    // Both ends share one x, so the lines are vertical, going from 6 down to -1.
    EXPECT_EQ(lines[k].first.x, 6 - k);
    EXPECT_EQ(lines[k].second.x, 6 - k);
  }
}

TEST(GradientLines, AngleTwoSeventySweepsFromTheTop) {
  const auto pts = imaging::GradientLinePoints(270, 6, 6);
  ASSERT_TRUE(pts);
  const auto lines = Lines(*pts);
  ASSERT_EQ(lines.size(), 8u);
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(lines[k].first.y, k);
    EXPECT_EQ(lines[k].second.y, k);
  }
}

TEST(GradientLines, WideAreaOutgrowsTheFirstChunk) {
  const auto pts = imaging::GradientLinePoints(0, 600, 10);
  ASSERT_TRUE(pts);
  // 600 + 2 lines of two points each make 1204. The loop below checks that no line is lost or
  // repeated while the list grows.
  EXPECT_EQ(pts->size(), 1204u);
  const auto lines = Lines(*pts);
  for (int x = 0; x < 602; ++x) EXPECT_EQ(lines[x].first.x, x);
}

TEST(GradientLines, AngleThatIsNotANumberIsAFailure) {
  // No sweep direction can be derived from such an angle, so the result is empty and callers must
  // test it before use.
  EXPECT_FALSE(imaging::GradientLinePoints(std::numeric_limits<float>::quiet_NaN(), 4, 2));
  EXPECT_FALSE(imaging::GradientLinePoints(std::numeric_limits<float>::infinity(), 4, 2));
}

}  // namespace
