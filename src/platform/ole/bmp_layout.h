#pragma once
// What the headers of a BMP file say, read with every check the picture loader makes before
// it allocates anything: the size, the depth and compression, the bit-field masks, the
// colour table and where the pixel data lie.
#include <cstddef>
#include <cstdint>

#include "platform/gdi/types.h"

namespace ole {

// Little-endian fields of the file.
inline uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t{p[3]} << 24); }
inline uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// A bit-field mask as its lowest bit and its width; a zero mask gives a zero channel.
struct BmpField {
  uint32_t mask = 0;
  int shift = 0;
  int bits = 0;
};

struct BmpLayout {
  int64_t width = 0, height = 0;  // height made positive
  bool topDown = false;
  uint16_t bpp = 0;
  uint32_t compression = 0;
  BmpField fields[4];  // red, green, blue, alpha (a zero mask: no such channel)
  // The DIB section the loader makes: its header (16 bits a pixel become 24) and colour
  // table, entries the file does not hold left black.
  gdi::BITMAPINFO info;
  const uint8_t* pixels = nullptr;  // the pixel data, to the end of the file
  size_t available = 0;
  size_t inStride = 0;  // bytes of an uncompressed row in the file

  bool runLength() const { return compression == 1 || compression == 2; }
};

// False for data that are no BMP the loader decodes, or that cannot hold the picture their
// header claims.
bool ReadBmpLayout(const uint8_t* data, size_t size, BmpLayout& layout);

}  // namespace ole
