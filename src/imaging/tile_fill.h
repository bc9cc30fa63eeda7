#pragma once
// The copying stage of tiling: a canvas holding one rendered tile at its top-left corner
// (and optionally an alternate, mirrored tile) is filled by block copies that double the
// filled width, then the filled height.
#include <cstdint>

#include "codecs/pixel_view.h"

namespace imaging {

struct TileLayout {
  int32_t tileWidth = 0;   // tw, > 0
  int32_t tileHeight = 0;  // th, > 0
  int32_t columnGap = 0;   // >= 0
  int32_t rowGap = 0;      // >= 0
  bool staggerRows = false;
  bool flipAlternate = false;  // FlipAlternateTilesX or FlipAlternateTilesY
};

// canvas: destWidth x destHeight pixels; alternate: tw x th pixels or an empty view.
// Rows count from the top; both views are bottom-up memory. Copies are clipped to both
// pictures.
void FillTiles(const codecs::ByteView2D& canvas, int32_t destWidth, int32_t destHeight,
               const codecs::ByteView2D& alternate, const TileLayout& layout);

}  // namespace imaging
