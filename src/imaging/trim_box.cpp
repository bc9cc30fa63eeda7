/*
 * Finds the smallest box holding the pixels with non-zero alpha, moving only the sides that the
 * method selects; the others stay at the picture's edge. Top and bottom are settled first, so the
 * column searches visit only the rows between them. A selected side that meets no visible pixel
 * ends the search with no box.
 */
#include "imaging/trim_box.h"

namespace imaging {

namespace {

// Memory rows are bottom-up; the search counts rows from the top.
const uint8_t* TopRow(const codecs::ByteView2D& pixels, int32_t height, int32_t y) {
  return pixels.row(height - 1 - y);
}

bool RowHasVisible(const uint8_t* row, int32_t from, int32_t to) {
  for (int32_t x = from; x <= to; ++x)
    if (row[4 * x + 3] != 0) return true;
  return false;
}

}  // namespace

std::optional<TrimBox> FindTrimBox(const codecs::ByteView2D& pixels, int32_t width, int32_t height, int32_t method) {
  if (method == 0) method = trimLeft | trimTop | trimRight | trimBottom;
  const int32_t lastColumn = width - 1;

  int32_t top = 0;
  if (method & trimTop) {
    top = -1;
    for (int32_t y = 0; y < height && top < 0; ++y)
      if (RowHasVisible(TopRow(pixels, height, y), 0, lastColumn)) top = y;
    if (top < 0) return std::nullopt;
  }

  int32_t bottom = height - 1;
  if (method & trimBottom) {
    bottom = -1;
    // Stopping at top is enough, since a trimmed top row is itself visible.
    for (int32_t y = height - 1; y >= top && bottom < 0; --y)
      if (RowHasVisible(TopRow(pixels, height, y), 0, lastColumn)) bottom = y;
    if (bottom < 0) return std::nullopt;
  }

  int32_t left = 0;
  if (method & trimLeft) {
    left = -1;
    // Column 0 cannot be improved on, so reaching it ends the search early.
    for (int32_t y = top; y <= bottom && left != 0; ++y) {
      const uint8_t* row = TopRow(pixels, height, y);
      // Each row only needs to be searched up to the best column found so far.
      const int32_t limit = left < 0 ? lastColumn : left - 1;
      for (int32_t x = 0; x <= limit; ++x)
        if (row[4 * x + 3] != 0) {
          left = x;
          break;
        }
    }
    if (left < 0) return std::nullopt;
  }

  int32_t right = lastColumn;
  if (method & trimRight) {
    right = -1;
    for (int32_t y = top; y <= bottom && right != lastColumn; ++y) {
      const uint8_t* row = TopRow(pixels, height, y);
      // The first search can stop at left, as nothing visible lies before it in these rows. Later
      // rows matter only beyond the best column: with right = 6 and lastColumn = 9, only 9 down to
      // 7 are tested.
      const int32_t limit = right < 0 ? left : right + 1;
      for (int32_t x = lastColumn; x >= limit; --x)
        if (row[4 * x + 3] != 0) {
          right = x;
          break;
        }
    }
    if (right < 0) return std::nullopt;
  }

  // Both ends are inclusive, hence the + 1: left 2 and right 6 give width 5.
  return TrimBox{left, top, right - left + 1, bottom - top + 1};
}

}  // namespace imaging
