#pragma once
// The number rules the composition follows everywhere: whole numbers come from rounding
// to the nearest, halves to the even neighbour, and degrees turn into radians with a fixed
// ten-decimal factor (both directions).
#include <cfenv>
#include <cmath>
#include <cstdint>

namespace canvas {

inline constexpr double kDegToRad = 0.0174532925;

// Nearest whole number, halves to even (2.5 -> 2, 3.5 -> 4, -0.5 -> 0).
inline double RoundEven(double x) { return std::nearbyint(x); }
inline int32_t RoundEvenInt(double x) {
  const double r = std::nearbyint(x);
  if (!(r >= INT32_MIN)) return INT32_MIN;  // also NaN
  if (r > INT32_MAX) return INT32_MAX;
  return static_cast<int32_t>(r);
}

}  // namespace canvas
