#pragma once
// Square cells of two colours over a whole picture, from its top-left corner.
#include <cstdint>

#include "codecs/pixel_view.h"

namespace imaging {

// Cell (row r, column c) counted from the top left takes firstColor when r + c is even,
// secondColor when odd; colours are RGB values (red in the low byte); every pixel ends
// opaque. Edge cells are cut by the border. cellSize must be at least 1.
void PaintCheckerBoard(const codecs::ByteView2D& pixels, int32_t width, int32_t height, int32_t cellSize,
                       uint32_t firstColor, uint32_t secondColor);

}  // namespace imaging
