/*
 * Fills a 32-bit pixel view with a two-colour checker pattern, choosing each pixel's colour from
 * the parity of its cell.
 */
#include "imaging/checker_board.h"

namespace imaging {

void PaintCheckerBoard(const codecs::ByteView2D& pixels, int32_t width, int32_t height, int32_t cellSize,
                       uint32_t firstColor, uint32_t secondColor) {
  if (!pixels.attached() || cellSize < 1) return;
  // Swaps red and blue for the B, G, R, A byte order: 0x0000FF (red) becomes 0xFFFF0000.
  const auto bgra = [](uint32_t rgb) {
    return uint32_t{(rgb >> 16) & 0xFF} | (rgb & 0xFF00) | ((rgb & 0xFF) << 16) | 0xFF000000u;
  };
  const uint32_t first = bgra(firstColor), second = bgra(secondColor);
  for (int32_t y = 0; y < height; ++y) {
    // Rows are stored bottom-up, so the top line is the last row.
    uint8_t* row = pixels.row(height - 1 - y);
    const int32_t cellRow = y / cellSize;
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t c = ((cellRow + x / cellSize) % 2 == 0) ? first : second;
      row[4 * x + 0] = static_cast<uint8_t>(c);
      row[4 * x + 1] = static_cast<uint8_t>(c >> 8);
      row[4 * x + 2] = static_cast<uint8_t>(c >> 16);
      row[4 * x + 3] = 0xFF;
    }
  }
}

}  // namespace imaging
