// BMP headers of every depth (1, 4, 8, 16, 24, 32 bits), uncompressed, RLE4, RLE8 and bit
// fields, with the OS/2 core header too.
//
// Nothing is allocated before the file is known to hold what the picture needs: the rows of
// an uncompressed bitmap must all be present, and a run-length bitmap may claim at most
// kRlePixelsPerDataByte pixels for each byte of its data.
#include "platform/ole/bmp_layout.h"

#include "platform/gdi/gdi.h"
#include "platform/ole/loader.h"

namespace ole {
namespace {

// False for a mask whose set bits are not one run, which the format does not allow.
bool MakeField(uint32_t mask, BmpField& f) {
  f = BmpField{mask, 0, 0};
  if (!mask) return true;
  while (!((mask >> f.shift) & 1)) ++f.shift;
  const uint64_t run = uint64_t{mask} >> f.shift;
  if ((run & (run + 1)) != 0) return false;
  while (f.shift + f.bits < 32 && ((mask >> (f.shift + f.bits)) & 1)) ++f.bits;
  return true;
}

}  // namespace

bool ReadBmpLayout(const uint8_t* data, size_t size, BmpLayout& layout) {
  if (!data || size < 14 + 12 || data[0] != 'B' || data[1] != 'M') return false;
  const uint32_t offBits = U32(data + 10);
  const uint8_t* ih = data + 14;
  const uint32_t hsize = U32(ih);
  if (hsize < 12 || 14 + uint64_t{hsize} > size) return false;
  int64_t width, height;
  uint16_t bpp;
  uint32_t compression = 0, clrUsed = 0;
  bool core = hsize == 12;
  if (core) {
    width = U16(ih + 4);
    height = static_cast<int16_t>(U16(ih + 6));
    bpp = U16(ih + 10);
  } else {
    if (hsize < 40) return false;
    width = static_cast<int32_t>(U32(ih + 4));
    height = static_cast<int32_t>(U32(ih + 8));
    bpp = U16(ih + 14);
    compression = U32(ih + 16);
    clrUsed = U32(ih + 32);
  }
  const bool topDown = height < 0;
  if (topDown) height = -height;
  if (!gdi::WithinDecodeCeiling(width, height)) return false;
  uint32_t masks[4] = {0, 0, 0, 0};
  if (compression == 3 || compression == 6) {
    if (bpp != 16 && bpp != 32) return false;
    const size_t at = 14 + (hsize >= 52 ? 40 : hsize);
    const size_t count = compression == 6 || hsize >= 56 ? 4 : 3;
    if (at + 4 * count > size) return false;
    for (size_t i = 0; i < count; ++i) masks[i] = U32(data + at + 4 * i);
  } else if (bpp == 16) {
    masks[0] = 0x7C00; masks[1] = 0x03E0; masks[2] = 0x001F;
  } else if (bpp == 32 && compression == 0) {
    masks[0] = 0x00FF0000; masks[1] = 0x0000FF00; masks[2] = 0x000000FF; masks[3] = 0xFF000000;
  }
  for (int i = 0; i < 4; ++i)
    if (!MakeField(masks[i], layout.fields[i])) return false;
  if (compression == 1 && bpp != 8) return false;
  if (compression == 2 && bpp != 4) return false;
  if (compression > 3 && compression != 6) return false;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  if (topDown && (compression == 1 || compression == 2)) return false;

  // The pixel data must be able to fill the picture before it is allocated.
  if (offBits >= size) return false;
  const size_t avail = size - offBits;
  const bool runLength = compression == 1 || compression == 2;
  const size_t inStride = static_cast<size_t>(((int64_t{bpp} * width + 31) & ~int64_t{31}) / 8);
  if (runLength) {
    if (width * height > kRlePixelsPerDataByte * static_cast<int64_t>(avail)) return false;
  } else if (inStride * static_cast<size_t>(height) > avail) {
    return false;
  }

  // Colour table.
  gdi::BITMAPINFO& info = layout.info;
  info = gdi::BITMAPINFO{};
  int colours = 0;
  if (bpp <= 8) {
    colours = clrUsed > 0 && clrUsed < (1u << bpp) ? static_cast<int>(clrUsed) : 1 << bpp;
    const size_t entry = core ? 3 : 4;
    const size_t at = 14 + hsize + ((compression == 3) && hsize == 40 ? 12 : 0);
    for (int i = 0; i < colours; ++i) {
      const size_t p = at + entry * i;
      if (p + 3 > size) break;
      info.bmiColors[i] = gdi::RGBQUAD{data[p], data[p + 1], data[p + 2], 0};
    }
  }
  info.bmiHeader.biWidth = static_cast<int32_t>(width);
  info.bmiHeader.biHeight = static_cast<int32_t>(height);
  info.bmiHeader.biBitCount = bpp == 16 ? 24 : bpp;
  info.bmiHeader.biClrUsed = static_cast<uint32_t>(colours);

  layout.width = width;
  layout.height = height;
  layout.topDown = topDown;
  layout.bpp = bpp;
  layout.compression = compression;
  layout.pixels = data + offBits;
  layout.available = avail;
  layout.inStride = inStride;
  return true;
}

}  // namespace ole
