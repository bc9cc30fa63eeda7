/*
 * Checks that FitRect scales a source to the largest size that fits the target and centres it.
 * Halves round to the even number, in the size as well as in the position.
 */
#include "retouch/fit_rect.h"

#include <gtest/gtest.h>

namespace retouch {
namespace {

struct FitCase {
  int sw, sh, tw, th;
  IntRect expected;
};

TEST(FitRect, CentresTheLargestRectangleOfTheSourceProportions) {
  const FitCase cases[] = {
      {1920, 1200, 800, 500, {0, 0, 800, 500}},
      {1000, 1000, 800, 500, {150, 0, 500, 500}},
      {3, 2, 10, 10, {0, 2, 10, 7}},       // top 1.5 rounds to 2
      {400, 300, 400, 300, {0, 0, 400, 300}},
      {10, 1, 5, 5, {0, 2, 5, 0}},         // 0.5 rounds to 0, (5 - 0) / 2 = 2.5 to 2
      {1, 3, 10, 10, {4, 0, 3, 10}},       // 3.33 wide, (10 - 3) / 2 = 3.5 rounds to 4
      {0, 10, 10, 10, {}},
      {10, 10, 0, 10, {}},
  };
  // A zero side in source or target must give an empty rectangle, not a division by zero.
  for (const auto& c : cases) {
    EXPECT_EQ(FitRect(c.sw, c.sh, c.tw, c.th), c.expected) << c.sw << "x" << c.sh << " in " << c.tw << "x" << c.th;
  }
}

}  // namespace
}  // namespace retouch
