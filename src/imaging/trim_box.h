#pragma once
// The bounding box of the visible pixels (alpha not 0) of a picture, searched on the sides
// a TrimSides bit set names.
#include <cstdint>
#include <optional>

#include "codecs/pixel_view.h"

namespace imaging {

// TrimSides bits; 0 means all four, other bits are ignored.
enum TrimSides : int32_t { trimLeft = 1, trimTop = 2, trimRight = 4, trimBottom = 8 };

// A box in picture coordinates (rows from the top).
struct TrimBox {
  int32_t X = 0, Y = 0, Width = 0, Height = 0;
  bool operator==(const TrimBox&) const = default;
};

// Searches the sides named by `method` (not negative); a side not searched stays at the
// picture's edge. nullopt when a searched side finds no visible pixel.
std::optional<TrimBox> FindTrimBox(const codecs::ByteView2D& pixels, int32_t width, int32_t height, int32_t method);

}  // namespace imaging
