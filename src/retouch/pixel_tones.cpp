/*
 * Recolours pixel arrays in place, one pixel at a time, so the row order of the array does not
 * matter. Sepia mixes the channels and then looks them up in a gamma table built once a pass;
 * colorize goes through hue, saturation and lightness and back. Both work column by column, which
 * is what lets them report progress by columns. Row padding and the spare last row are never
 * touched.
 */
#include "retouch/pixel_tones.h"

#include <cmath>

#include "common/colors.h"
#include "common/vb_math.h"
#include "retouch/hsl.h"

namespace retouch {

std::array<int16_t, 256> SepiaGammaTable(float gamma) {
  std::array<int16_t, 256> table{};
  // A gamma of 0 or below has no curve; the tool keeps it in 0.6 .. 4, so use the identity.
  if (!(gamma > 0.0f)) gamma = 1.0f;
  for (int i = 0; i < 256; ++i) {
    float t = static_cast<float>(i / 255.0);
    // A gamma above 1 lifts the mid-tones and leaves 0 and 255 in place: with gamma 2, entry 64
    // becomes 128.
    t = static_cast<float>(std::pow(static_cast<double>(t), 1.0 / gamma));
    t = static_cast<float>(t * 255.0);
    if (t > 255.0f) t = 255.0f;
    if (t < 0.0f) t = 0.0f;
    table[i] = common::VbRound16(t);
  }
  return table;
}

void SepiaPixel(const std::array<int16_t, 256>& table, int32_t& r, int32_t& g, int32_t& b) {
  // Red counts only through the average. Each product is darker than the one before, which gives
  // the brown cast: grey 128 yields 64, 32 and 8, scaled to 112, 56 and 14 before the gamma table.
  const int32_t avg = (r + g + b) / 3;
  const int32_t g2 = (g + avg) / 2;
  const int32_t b2 = (b + avg) / 2;
  int32_t r3 = g2 * b2 / 255;
  int32_t g3 = r3 * b2 / 255;
  int32_t b3 = r3 * g3 / 255;
  auto scale = [](int32_t v) {
    const int32_t s = common::VbRound(v * 1.75);
    // The cap keeps the value a valid table index; white would otherwise reach 446.
    return s > 255 ? 255 : s;
  };
  r3 = scale(r3);
  g3 = scale(g3);
  b3 = scale(b3);
  r = table[r3];
  g = table[g3];
  b = table[b3];
}

void ToneSepia(PixelArray2D& data, float gamma, const ColumnProgress& progress) {
  const auto table = SepiaGammaTable(gamma);
  for (int32_t x = 0; x < data.width; ++x) {
    for (int32_t y = 0; y < data.height; ++y) {
      int32_t r = data.at(3 * x + 2, y), g = data.at(3 * x + 1, y), b = data.at(3 * x, y);
      SepiaPixel(table, r, g, b);
      data.at(3 * x + 2, y) = static_cast<uint8_t>(r);
      data.at(3 * x + 1, y) = static_cast<uint8_t>(g);
      data.at(3 * x, y) = static_cast<uint8_t>(b);
    }
    if (progress) progress(x + 1);
  }
}

void ToneColorize(PixelArray2D& data, float newHue, bool forceSaturation, float newSaturation,
                  const ColumnProgress& progress) {
  // With hue and saturation inside these limits the converted channels stay within 0..255, so the
  // byte casts below lose nothing.
  if (newHue < -1.0f) newHue = -1.0f;
  if (newHue > 5.0f) newHue = 5.0f;
  if (newSaturation < 0.0f) newSaturation = 0.0f;
  if (newSaturation > 1.0f) newSaturation = 1.0f;
  for (int32_t x = 0; x < data.width; ++x) {
    for (int32_t y = 0; y < data.height; ++y) {
      float h, s, l;
      tRGBToHSL(data.at(3 * x + 2, y), data.at(3 * x + 1, y), data.at(3 * x, y), h, s, l);
      int32_t r, g, b;
      // Lightness is kept. A grey pixel has saturation 0 and stays grey unless forceSaturation
      // gives it one.
      tHSLToRGB(newHue, forceSaturation ? newSaturation : s, l, r, g, b);
      data.at(3 * x + 2, y) = static_cast<uint8_t>(r);
      data.at(3 * x + 1, y) = static_cast<uint8_t>(g);
      data.at(3 * x, y) = static_cast<uint8_t>(b);
    }
    if (progress) progress(x + 1);
  }
}

void ReplaceColor(PixelArray2D& data, uint32_t color, uint32_t keyColor) {
  const int32_t cr = common::GetRed(color), cg = common::GetGreen(color), cb = common::GetBlue(color);
  const auto kr = static_cast<uint8_t>(common::GetRed(keyColor));
  const auto kg = static_cast<uint8_t>(common::GetGreen(keyColor));
  const auto kb = static_cast<uint8_t>(common::GetBlue(keyColor));
  for (int32_t x = 0; x < data.width; ++x) {
    for (int32_t y = 0; y < data.height; ++y) {
      if (data.at(3 * x + 2, y) == cr && data.at(3 * x + 1, y) == cg && data.at(3 * x, y) == cb) {
        data.at(3 * x, y) = kb;
        data.at(3 * x + 2, y) = kr;
        data.at(3 * x + 1, y) = kg;
      }
    }
  }
}

}  // namespace retouch
