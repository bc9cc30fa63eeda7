#pragma once
// Per-pixel tonings of the retouch dialog on a two-dimensional pixel array: sepia with a
// gamma curve, colorize (one hue for every pixel) and the key-colour replacement.
#include <array>
#include <cstdint>
#include <functional>

#include "retouch/pixel_array.h"

namespace retouch {

// Called after each column with the number of columns done.
using ColumnProgress = std::function<void(int32_t done)>;

std::array<int16_t, 256> SepiaGammaTable(float gamma);
void SepiaPixel(const std::array<int16_t, 256>& table, int32_t& r, int32_t& g, int32_t& b);
void ToneSepia(PixelArray2D& data, float gamma, const ColumnProgress& progress = {});

// newHue is limited to -1 .. 5 and newSaturation to 0 .. 1.
void ToneColorize(PixelArray2D& data, float newHue, bool forceSaturation = false, float newSaturation = 0.5f,
                  const ColumnProgress& progress = {});

// Every pixel whose red, green and blue equal those of `color` takes those of `keyColor`
// (both OLE colours &H00BBGGRR). Only exact matches change.
void ReplaceColor(PixelArray2D& data, uint32_t color, uint32_t keyColor);

}  // namespace retouch
