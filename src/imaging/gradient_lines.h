#pragma once
// The geometry of the gradient painter: the colour blend and the walk of parallel
// one-pixel lines that covers a W x H area at an angle. Pure arithmetic, kept apart from
// the drawing so that it is tested on numbers alone.
#include <cstdint>
#include <optional>
#include <vector>

namespace imaging {

struct GradientPointF {
  float x = 0.0f;
  float y = 0.0f;
};

struct GradientPoint {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const GradientPoint&) const = default;
};

// Brings an angle in degrees into [0, 360): -90 gives 270, 450 gives 90.
float NormalizeGradientAngle(double degrees);

// Turns `point` about `centre` by `degrees`; on the screen (y downwards) a positive angle
// turns counter-clockwise.
void RotateGradientPoint(const GradientPointF& centre, GradientPointF& point, float degrees);

// a / b, or 0 when b is 0.
double SafeDivide(double a, double b);

// Fills `colors` with `steps` (at least 2) colours from color1 to color2; the increment is
// (c2 - c1) / steps, so the last step is twice the others. Returns the number of steps.
int32_t BlendGradientColors(int32_t color1, int32_t color2, int32_t steps, std::vector<int32_t>& colors);

// The line list for a W x H area: pairs of points (start, end), the first pair on or
// just beyond the starting edge. The walk may end after the start point of a new line,
// so the count can be odd. nullopt when a coordinate leaves the 32-bit range (an angle
// that is not a finite number, for one).
std::optional<std::vector<GradientPoint>> GradientLinePoints(float angle, int32_t width, int32_t height);

}  // namespace imaging
