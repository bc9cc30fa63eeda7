// BMP files of every depth (1, 4, 8, 16, 24, 32 bits), uncompressed, RLE4, RLE8 and bit
// fields, with the OS/2 core header too. The result is always bottom-up.
//
// Nothing is allocated before the file is known to hold what the picture needs: the rows of
// an uncompressed bitmap must all be present, and a run-length bitmap may claim at most
// kRlePixelsPerDataByte pixels for each byte of its data.
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/ole/loader.h"

namespace ole {
namespace {

uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t{p[3]} << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// A bit-field mask as its lowest bit and its width; a zero mask gives a zero channel.
struct Field {
  uint32_t mask = 0;
  int shift = 0;
  int bits = 0;
};

// False for a mask whose set bits are not one run, which the format does not allow.
bool MakeField(uint32_t mask, Field& f) {
  f = Field{mask, 0, 0};
  if (!mask) return true;
  while (!((mask >> f.shift) & 1)) ++f.shift;
  const uint64_t run = uint64_t{mask} >> f.shift;
  if ((run & (run + 1)) != 0) return false;
  while (f.shift + f.bits < 32 && ((mask >> (f.shift + f.bits)) & 1)) ++f.bits;
  return true;
}

// Value of a channel under its field, scaled to 8 bits.
uint8_t Channel(uint32_t v, const Field& f) {
  if (!f.mask) return 0;
  const uint32_t x = (v & f.mask) >> f.shift;
  if (f.bits >= 8) return static_cast<uint8_t>(x >> (f.bits - 8));
  const uint32_t max = (1u << f.bits) - 1;
  return static_cast<uint8_t>((x * 255 + max / 2) / max);
}

}  // namespace

gdi::HBITMAP DecodeBmp(const uint8_t* data, size_t size) {
  if (!data || size < 14 + 12 || data[0] != 'B' || data[1] != 'M') return 0;
  const uint32_t offBits = U32(data + 10);
  const uint8_t* ih = data + 14;
  const uint32_t hsize = U32(ih);
  if (hsize < 12 || 14 + uint64_t{hsize} > size) return 0;
  int64_t width, height;
  uint16_t bpp;
  uint32_t compression = 0, clrUsed = 0;
  bool core = hsize == 12;
  if (core) {
    width = U16(ih + 4);
    height = static_cast<int16_t>(U16(ih + 6));
    bpp = U16(ih + 10);
  } else {
    if (hsize < 40) return 0;
    width = static_cast<int32_t>(U32(ih + 4));
    height = static_cast<int32_t>(U32(ih + 8));
    bpp = U16(ih + 14);
    compression = U32(ih + 16);
    clrUsed = U32(ih + 32);
  }
  const bool topDown = height < 0;
  if (topDown) height = -height;
  if (!gdi::WithinDecodeCeiling(width, height)) return 0;
  uint32_t masks[4] = {0, 0, 0, 0};
  if (compression == 3 || compression == 6) {
    if (bpp != 16 && bpp != 32) return 0;
    const size_t at = 14 + (hsize >= 52 ? 40 : hsize);
    const size_t count = compression == 6 || hsize >= 56 ? 4 : 3;
    if (at + 4 * count > size) return 0;
    for (size_t i = 0; i < count; ++i) masks[i] = U32(data + at + 4 * i);
  } else if (bpp == 16) {
    masks[0] = 0x7C00; masks[1] = 0x03E0; masks[2] = 0x001F;
  } else if (bpp == 32 && compression == 0) {
    masks[0] = 0x00FF0000; masks[1] = 0x0000FF00; masks[2] = 0x000000FF; masks[3] = 0xFF000000;
  }
  Field fields[4];
  for (int i = 0; i < 4; ++i)
    if (!MakeField(masks[i], fields[i])) return 0;
  if (compression == 1 && bpp != 8) return 0;
  if (compression == 2 && bpp != 4) return 0;
  if (compression > 3 && compression != 6) return 0;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return 0;
  if (topDown && (compression == 1 || compression == 2)) return 0;

  // The pixel data must be able to fill the picture before it is allocated.
  if (offBits >= size) return 0;
  const uint8_t* src = data + offBits;
  const size_t avail = size - offBits;
  const bool runLength = compression == 1 || compression == 2;
  const size_t inStride = static_cast<size_t>(((int64_t{bpp} * width + 31) & ~int64_t{31}) / 8);
  if (runLength) {
    if (width * height > kRlePixelsPerDataByte * static_cast<int64_t>(avail)) return 0;
  } else if (inStride * static_cast<size_t>(height) > avail) {
    return 0;
  }

  // Colour table.
  gdi::BITMAPINFO info;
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
  const uint16_t outBpp = bpp == 16 ? 24 : bpp;
  info.bmiHeader.biWidth = static_cast<int32_t>(width);
  info.bmiHeader.biHeight = static_cast<int32_t>(height);
  info.bmiHeader.biBitCount = outBpp;
  info.bmiHeader.biClrUsed = static_cast<uint32_t>(colours);
  void* bitsPtr = nullptr;
  const gdi::HBITMAP bitmap = gdi::CreateDIBSection(0, &info, gdi::DIB_RGB_COLORS, &bitsPtr, 0, 0);
  if (!bitmap) return 0;
  auto* out = static_cast<uint8_t*>(bitsPtr);
  const size_t outStride = static_cast<size_t>(((int64_t{outBpp} * width + 31) & ~int64_t{31}) / 8);
  const auto outRow = [&](int64_t yFromBottom) { return out + static_cast<size_t>(yFromBottom) * outStride; };

  if (runLength) {
    // Run-length data; unreached pixels stay index 0.
    size_t p = 0;
    int64_t x = 0, y = 0;
    const bool four = compression == 2;
    const auto put = [&](uint8_t index) {
      if (x < width && y < height) {
        uint8_t* r = outRow(y);
        if (four) r[x / 2] = (x & 1) ? static_cast<uint8_t>((r[x / 2] & 0xF0) | (index & 0x0F)) : static_cast<uint8_t>((r[x / 2] & 0x0F) | (index << 4));
        else r[x] = index;
      }
      ++x;
    };
    while (p + 1 < avail && y < height) {
      const uint8_t n = src[p], v = src[p + 1];
      p += 2;
      if (n > 0 && !four) {
        // A run of one index: the part inside the row at once.
        if (x < width) std::memset(outRow(y) + x, v, static_cast<size_t>(std::min<int64_t>(n, width - x)));
        x += n;
      } else if (n > 0) {
        for (int i = 0; i < n; ++i) put((i & 1) ? (v & 0x0F) : (v >> 4));
      } else if (v == 0) { x = 0; ++y; }
      else if (v == 1) break;
      else if (v == 2) {
        if (p + 1 >= avail) break;
        x += src[p]; y += src[p + 1]; p += 2;
      } else {
        const size_t bytes = four ? (v + 1) / 2 : v;
        if (p + bytes > avail) break;
        if (!four) {
          if (x < width) std::memcpy(outRow(y) + x, src + p, static_cast<size_t>(std::min<int64_t>(v, width - x)));
          x += v;
        } else {
          for (int i = 0; i < v; ++i) put((i & 1) ? (src[p + i / 2] & 0x0F) : (src[p + i / 2] >> 4));
        }
        p += (bytes + 1) & ~size_t{1};
      }
    }
    return bitmap;
  }

  for (int64_t row = 0; row < height; ++row) {
    const uint8_t* in = src + static_cast<size_t>(row) * inStride;
    uint8_t* o = outRow(topDown ? height - 1 - row : row);
    if (bpp != 16 && compression == 0) { std::memcpy(o, in, inStride); continue; }
    for (int64_t x = 0; x < width; ++x) {
      const uint32_t v = bpp == 16 ? U16(in + 2 * x) : U32(in + 4 * x);
      const uint8_t b = Channel(v, fields[2]), g = Channel(v, fields[1]), r = Channel(v, fields[0]);
      if (outBpp == 24) { o[3 * x] = b; o[3 * x + 1] = g; o[3 * x + 2] = r; }
      else { o[4 * x] = b; o[4 * x + 1] = g; o[4 * x + 2] = r; o[4 * x + 3] = masks[3] ? Channel(v, fields[3]) : 0; }
    }
  }
  return bitmap;
}

}  // namespace ole
