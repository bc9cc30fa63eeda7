#pragma once
// The one rounding rule of the program and the angle factor. A fractional value that
// becomes a whole number is rounded to the nearest, halves to the even neighbour; degrees
// and radians convert with the same factor 0.0174532925 both ways (not pi / 180), so
// stored angles and the geometry derived from them stay as the data expects.
#include <cfenv>
#include <cmath>
#include <cstdint>

namespace common {

inline constexpr double kDegToRad = 0.0174532925;

// Nearest whole number, halves to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
inline double VbRoundD(double value) {
  // nearbyint honours the current rounding mode; the program never changes it, but be
  // explicit so a stray fesetround elsewhere cannot alter every layout and pixel rule.
  const int mode = std::fegetround();
  if (mode != FE_TONEAREST) std::fesetround(FE_TONEAREST);
  const double r = std::nearbyint(value);
  if (mode != FE_TONEAREST) std::fesetround(mode);
  return r;
}
inline int32_t VbRound(double value) { return static_cast<int32_t>(VbRoundD(value)); }
inline int16_t VbRound16(double value) { return static_cast<int16_t>(VbRoundD(value)); }

inline double DegToRad(double degrees) { return degrees * kDegToRad; }
inline double RadToDeg(double radians) { return radians / kDegToRad; }

}  // namespace common
