#pragma once
// The program's number rules as the canvas uses them: rounding half to even and the fixed
// degree factor (common/vb_math.h), with whole numbers kept inside 32 bits.
#include <cmath>
#include <cstdint>

#include "common/vb_math.h"

namespace canvas {

using common::kDegToRad;

inline double RoundEven(double x) { return common::VbRoundD(x); }
// Rounded half to even and held within 32 bits (NaN gives the lowest value).
inline int32_t RoundEvenInt(double x) {
  const double r = common::VbRoundD(x);
  if (!(r >= INT32_MIN)) return INT32_MIN;
  if (r > INT32_MAX) return INT32_MAX;
  return static_cast<int32_t>(r);
}

}  // namespace canvas
