#pragma once
// The dialog's colour matrix: cell [o][i] with o the output channel and i the input
// channel (0 red, 1 green, 2 blue, 3 alpha, 4 the constant term), channels from 0 to 1.
#include <array>

#include "platform/gdiplus/graphics.h"

namespace retouch {

using AdjustMatrix = std::array<std::array<float, 5>, 5>;

AdjustMatrix IdentityMatrix();
// Each of red, green and blue becomes 0.222 red + 0.707 green + 0.071 blue.
AdjustMatrix GreyMatrix();
// s = 1 is the identity, s = 0 grey with the weights 0.3086, 0.6094, 0.082.
AdjustMatrix SaturationMatrix(float s);
// The drawing layer multiplies a row vector by its matrix, so it takes the transpose.
gdiplus::ColorMatrix ToColorMatrix(const AdjustMatrix& adjust);

}  // namespace retouch
