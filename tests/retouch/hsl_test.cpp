/*
 * Checks the conversion between whole RGB values and float hue, saturation and lightness. Hue is
 * counted in sixths of the colour circle from red at 0, running from -1 up to below 5, with green
 * at 2 and blue at 4.
 */
#include "retouch/hsl.h"

#include <gtest/gtest.h>

namespace retouch {
namespace {

struct HslCase {
  int r, g, b;
  float h, s, l;
};

TEST(Hsl, ConvertsWholeColoursBothWays) {
  // Magenta shows that red wins a tie: (0 - 255) / 255 = -1, where blue would give 5. For 200,
  // 100, 50 the hue is (100 - 50) / 150 = 1/3.
  const HslCase cases[] = {
      {255, 0, 255, -1.0f, 1.0f, 0.5f},
      {200, 100, 50, 1.0f / 3, 0.6f, 0.4902f},
      {10, 20, 30, 3.5f, 0.5f, 0.0784f},
      {255, 0, 0, 0.0f, 1.0f, 0.5f},
      {0, 255, 0, 2.0f, 1.0f, 0.5f},
      {0, 0, 255, 4.0f, 1.0f, 0.5f},
      {128, 128, 128, 0.0f, 0.0f, 0.502f},
  };
  for (const auto& c : cases) {
    float h, s, l;
    tRGBToHSL(c.r, c.g, c.b, h, s, l);
    EXPECT_NEAR(h, c.h, 1e-5) << c.r << "," << c.g << "," << c.b;
    EXPECT_NEAR(s, c.s, 1e-4) << c.r << "," << c.g << "," << c.b;
    EXPECT_NEAR(l, c.l, 1e-4) << c.r << "," << c.g << "," << c.b;
    int r, g, b;
    tHSLToRGB(h, s, l, r, g, b);
    EXPECT_EQ(r, c.r);
    EXPECT_EQ(g, c.g);
    EXPECT_EQ(b, c.b);
  }
}

TEST(Hsl, TiesGoToRedThenGreen) {
  float h, s, l;
  tRGBToHSL(255, 255, 0, h, s, l);  // red and green both the maximum
  EXPECT_FLOAT_EQ(h, 1.0f);
  tRGBToHSL(0, 255, 255, h, s, l);  // green and blue
  EXPECT_FLOAT_EQ(h, 3.0f);
}

TEST(Hsl, NoSaturationGivesTheGreyOfTheLightness) {
  // With no saturation the hue must have no effect, negative values included.
  for (float hue : {-1.0f, 0.0f, 2.5f, 4.9f}) {
    int r, g, b;
    tHSLToRGB(hue, 0.0f, 0.5f, r, g, b);
    EXPECT_EQ(r, 128);  // 127.5 rounds to even
    EXPECT_EQ(g, 128);
    EXPECT_EQ(b, 128);
  }
}

TEST(Hsl, HalfwayBlueRoundsToEven) {
  int r, g, b;
  // Halfway between magenta and red, blue is 127.5.
  tHSLToRGB(-0.5f, 1.0f, 0.5f, r, g, b);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(b, 128);
}

TEST(Hsl, Maximum3AndMinimum3) {
  // The negative triple would expose a search that starts from 0.
  const float triples[][3] = {{1, 2, 3}, {3, 2, 1}, {2, 3, 1}, {2, 2, 2}, {-1, 0, -2}};
  for (const auto& t : triples) {
    EXPECT_EQ(Maximum3(t[0], t[1], t[2]), std::max({t[0], t[1], t[2]}));
    EXPECT_EQ(Minimum3(t[0], t[1], t[2]), std::min({t[0], t[1], t[2]}));
  }
}

}  // namespace
}  // namespace retouch
