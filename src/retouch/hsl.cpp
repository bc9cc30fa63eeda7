/*
 * Converts colours between 0..255 channels and hue, saturation and lightness. Both directions
 * share the same sextant scale, in which a negative hue lies between red and magenta, so a hue
 * from tRGBToHSL can go straight into tHSLToRGB.
 */
#include "retouch/hsl.h"

#include "common/vb_math.h"

namespace retouch {

float Maximum3(float a, float b, float c) {
  if (a > b) return a > c ? a : c;
  return c > b ? c : b;
}

float Minimum3(float a, float b, float c) {
  if (a < b) return a < c ? a : c;
  return c < b ? c : b;
}

void tRGBToHSL(int32_t r, int32_t g, int32_t b, float& h, float& s, float& l) {
  const float rr = r / 255.0f, gg = g / 255.0f, bb = b / 255.0f;
  const float mx = Maximum3(rr, gg, bb);
  const float mn = Minimum3(rr, gg, bb);
  l = (mx + mn) / 2.0f;
  // Greys have no hue, and leaving here avoids dividing by a zero spread.
  if (mx == mn) {
    s = 0.0f;
    h = 0.0f;
    return;
  }
  s = l <= 0.5f ? (mx - mn) / (mx + mn) : (mx - mn) / (2.0f - mx - mn);
  const float d = mx - mn;
  // With red largest the hue can be negative: (255, 0, 128) gives about -0.5.
  if (rr == mx)
    h = (gg - bb) / d;
  else if (gg == mx)
    h = (bb - rr) / d + 2.0f;
  else
    h = (rr - gg) / d + 4.0f;
}

void tHSLToRGB(float h, float s, float l, int32_t& r, int32_t& g, int32_t& b) {
  float R, G, B;
  if (s == 0.0f) {
    R = G = B = l;
  } else {
    // Inverts the saturation formula: l = 0.4 and s = 0.5 give lo = 0.2 and hi = 0.6.
    const float lo = l <= 0.5f ? l * (1.0f - s) : l - (1.0f - l) * s;
    const float hi = 2.0f * l - lo;
    const float d = hi - lo;
    if (h < 0.0f) {
      R = hi; G = lo; B = lo - h * d;
    } else if (h < 1.0f) {
      R = hi; G = lo + h * d; B = lo;
    } else if (h < 2.0f) {
      R = lo - (h - 2.0f) * d; G = hi; B = lo;
    } else if (h < 3.0f) {
      R = lo; G = hi; B = lo + (h - 2.0f) * d;
    } else if (h < 4.0f) {
      R = lo; G = lo - (h - 4.0f) * d; B = hi;
    } else {
      R = lo + (h - 4.0f) * d; G = lo; B = hi;
    }
  }
  r = common::VbRound(static_cast<float>(R * 255.0f));
  g = common::VbRound(static_cast<float>(G * 255.0f));
  b = common::VbRound(static_cast<float>(B * 255.0f));
}

}  // namespace retouch
