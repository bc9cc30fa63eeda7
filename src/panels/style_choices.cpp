/*
 * Turns a stored alpha or gradient type into a list or option position and back, and a width into
 * its list position, with out-of-range numbers clamped or given a fallback.
 */
#include "panels/style_choices.h"

#include <algorithm>
#include <cmath>

#include "common/vb_math.h"

namespace panels {

int TransparencyIndex(int alpha) {
  return std::clamp(common::VbRound(alpha / 25.5), 0, kTransparencySteps);
}

int16_t OpacityForIndex(int index) {
  // Index 5 gives 127.5, stored as 127; TransparencyIndex then finds 127 / 25.5 = 4.98 and returns
  // to 5.
  return static_cast<int16_t>(std::floor(std::clamp(index, 0, kTransparencySteps) * 25.5));
}

int WidthIndex(int width) { return std::clamp(common::VbRound(width / 2.0), 0, kWidthItems - 1); }

int16_t GradientTypeForDirection(int direction) {
  switch (direction) {
    case 0: return 3;
    case 1: return 2;
    case 2: return 4;
    default: return 0;
  }
}

int DirectionForGradientType(int type) {
  switch (type) {
    case 2: return 1;
    case 3: return 0;
    case 4: return 2;
    default: return -1;
  }
}

}  // namespace panels
