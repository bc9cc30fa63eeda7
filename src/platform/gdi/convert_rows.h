#pragma once
// Rows of an unscaled copy from a 4- or 8-bit or a 24-bit surface into a 24- or 32-bit one:
// `n` pixels from source column `first` of row `in`, through a colour table of 256 words
// (B, G, R, then the fourth byte, little-endian; an index beyond the palette holds black) or,
// from 24 bits, with `alpha` as the fourth byte. Exactly 3 * n or 4 * n bytes are written.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/gdi/types.h"

namespace gdi {

// The colour table of the converters from `count` palette entries: B, G, R, then `fourth`
// (already in the top byte) as little-endian words, black beyond the palette.
inline void ColourTable(const RGBQUAD* palette, size_t count, uint32_t fourth, uint32_t table[256]) {
  for (size_t k = 0; k < 256; ++k) {
    const RGBQUAD q = k < count ? palette[k] : RGBQUAD{};
    table[k] = q.rgbBlue | (uint32_t{q.rgbGreen} << 8) | (uint32_t{q.rgbRed} << 16) | fourth;
  }
}

using ConvertRowFn = void (*)(const uint8_t* in, int32_t first, int32_t n, const uint32_t* table, uint32_t alpha,
                              uint8_t* out);

// The converter the copy uses. From indexed rows into 32 bits it takes eight pixels a step
// and writes a block of one index, of which flat and run-length pictures are made, as one
// fill; the other pairs convert a pixel at a time.
ConvertRowFn RowConverter(uint16_t srcBpp, uint16_t dstBpp);
// The pixel-at-a-time form of every pair, which the faster ones must equal.
ConvertRowFn PlainRowConverter(uint16_t srcBpp, uint16_t dstBpp);

// Eight 32-bit pixels of the one value `v` (32 bytes).
inline void FillEightPixels32(uint8_t* out, uint32_t v) {
  const uint64_t two = v | (uint64_t{v} << 32);
  for (int i = 0; i < 4; ++i) std::memcpy(out + 8 * i, &two, 8);
}

// `n` 32-bit pixels of the one value `v`: exactly 4 * n bytes.
inline void FillPixels32(uint8_t* out, uint32_t v, size_t n) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) FillEightPixels32(out + 4 * i, v);
  const uint64_t two = v | (uint64_t{v} << 32);
  for (; i + 2 <= n; i += 2) std::memcpy(out + 4 * i, &two, 8);
  if (i < n) std::memcpy(out + 4 * i, &v, 4);
}

}  // namespace gdi
