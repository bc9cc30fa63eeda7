#pragma once
// Red, green, blue <-> hue, saturation, lightness. Hue is in sextants (0 red .. 5 magenta);
// magenta-reds come out below 0, so hues run from -1 to just under 5.
#include <cstdint>

namespace retouch {

float Maximum3(float a, float b, float c);
float Minimum3(float a, float b, float c);
void tRGBToHSL(int32_t r, int32_t g, int32_t b, float& h, float& s, float& l);
void tHSLToRGB(float h, float s, float l, int32_t& r, int32_t& g, int32_t& b);

}  // namespace retouch
