// The pixel stage of the PNG reader: row filters, the Adam7 passes and the converters from
// every sample format into the host's bottom-up premultiplied BGRA.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "codecs/png_reader.h"
#include "codecs/png_unfilter.h"

namespace codecs {

namespace {

// Writes one pixel as blue, green, red, alpha with the colours multiplied by alpha. The division
// truncates: 200 at alpha 128 becomes 25600 / 255 = 100.
inline void Store(uint8_t* px, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  if (a == 0) return;  // stays 0, 0, 0, 0 from the new image
  px[3] = static_cast<uint8_t>(a);
  // Full alpha would leave the colours unchanged, so the multiplications are skipped.
  if (a == 255) {
    px[0] = static_cast<uint8_t>(b);
    px[1] = static_cast<uint8_t>(g);
    px[2] = static_cast<uint8_t>(r);
  } else {
    px[0] = static_cast<uint8_t>(b * a / 255);
    px[1] = static_cast<uint8_t>(g * a / 255);
    px[2] = static_cast<uint8_t>(r * a / 255);
  }
}

}  // namespace

// The converters, with the reader's state; one call converts `rows` buffer rows of a pass.
struct PngPixelStage {
  const cPNGparser& p;
  Host& host;

  // The filters must already be undone. Rows lie `stride` apart and start with their filter byte,
  // hence the + 1. On failure, rows converted before it stay in the host's image.
  bool Convert(const uint8_t* buffer, int32_t pass, int64_t rows, int64_t stride) const {
    for (int64_t d = 0; d < rows; ++d)
      if (!ConvertRow(buffer + d * stride + 1, pass, d)) return false;
    return true;
  }

  // Row `d` of a pass, its filter byte skipped.
  bool ConvertRow(const uint8_t* s, int32_t pass, int64_t d) const {
    // Besides the Adam7 passes 1 to 7, the table needs an entry 8, which DecodeNonInterlaced asks
    // for.
    const cPNGparser::Pass& g = cPNGparser::passTable[pass];
    uint8_t* bits = host.BitsPointer();
    if (bits == nullptr) return false;
    const int32_t width = p.imgWidth, height = p.imgHeight;
    const int64_t r = g.startRow + d * g.rowStep;
    if (r >= height) return false;
    uint8_t* line = bits + static_cast<size_t>(height - 1 - r) * static_cast<size_t>(width) * 4;
    // Depth 16 is tested first because it cuts across the colour types. Of the rest, grey and
    // palette samples may be packed several to a byte.
    return p.imgBitDepth == 16 ? Row16(s, line, g)
           : (p.imgColorType == 0 || p.imgColorType == 3) ? RowIndexedGray(s, line, g)
                                                          : RowTrueColor8(s, line, g);
  }

  // `s` moves on by one packed pixel while x jumps by colStep: a pass's pixels are neighbours in
  // the buffer but spread out in the image.
  bool RowTrueColor8(const uint8_t* s, uint8_t* line, const cPNGparser::Pass& g) const {
    const int32_t width = p.imgWidth;
    switch (p.imgColorType) {
      case 6:
        for (int32_t x = g.startCol; x < width; x += g.colStep, s += 4) Store(line + 4 * x, s[0], s[1], s[2], s[3]);
        return true;
      case 4:
        for (int32_t x = g.startCol; x < width; x += g.colStep, s += 2) Store(line + 4 * x, s[0], s[0], s[0], s[1]);
        return true;
      default: {
        const bool keyed = p.trnsKey != -1;
        if (!keyed) {  // the common case: one word per pixel
          for (int32_t x = g.startCol; x < width; x += g.colStep, s += 3) {
            // Stored little-endian, the word puts blue first: r = 1, g = 2, b = 3 gives
            // 0xFF010203, in memory 3, 2, 1, 255.
            const uint32_t v = 0xFF000000u | uint32_t{s[0]} << 16 | uint32_t{s[1]} << 8 | s[2];
            std::memcpy(line + 4 * x, &v, 4);
          }
          return true;
        }
        // The reader's key has red in bits 16 to 23, the reverse of the writer's TransKey, where
        // red is lowest.
        const uint32_t kb = p.trnsKey & 255, kg = (p.trnsKey >> 8) & 255, kr = (p.trnsKey >> 16) & 255;
        for (int32_t x = g.startCol; x < width; x += g.colStep, s += 3) {
          // Skipping leaves the new image's zeros, a fully transparent pixel.
          if (keyed && s[2] == kb && s[1] == kg && s[0] == kr) continue;
          uint8_t* px = line + 4 * x;
          px[0] = s[2];
          px[1] = s[1];
          px[2] = s[0];
          px[3] = 255;
        }
        return true;
      }
    }
  }

  bool RowIndexedGray(const uint8_t* s, uint8_t* line, const cPNGparser::Pass& g) const {
    const int32_t depth = p.imgBitDepth, width = p.imgWidth;
    const uint32_t mask = (1u << depth) - 1;
    const size_t paletteSize = p.palette.size();
    const uint8_t* pal = p.palette.data();
    // Samples are taken from the high bits down: at depth 2 the byte 0x1B gives 0, 1, 2, 3 with
    // shifts 6, 4, 2, 0. At depth 8 the shift starts at 0, so each pixel moves on to the next
    // byte.
    int32_t shift = 8 - depth;
    for (int32_t x = g.startCol; x < width; x += g.colStep) {
      const uint32_t v = (*s >> shift) & mask;
      if (shift == 0) {
        shift = 8 - depth;
        ++s;
      } else {
        shift -= depth;
      }
      uint8_t* px = line + 4 * x;
      if (p.imgColorType == 3) {
        // The entry's last byte has to lie inside the palette. With 48 bytes, index 15 ends at 47
        // and passes; index 16 would need byte 50 and fails the row.
        if (3 * static_cast<size_t>(v) + 2 >= paletteSize) return false;
        const uint8_t* c = pal + 3 * v;
        if (p.trnsKey == -1) {
          px[0] = c[2];
          px[1] = c[1];
          px[2] = c[0];
          px[3] = 255;
        } else {
          // An index without an alpha value fails the row; it is not taken as opaque.
          if (v >= p.trnsBytes.size()) return false;
          Store(px, c[0], c[1], c[2], p.trnsBytes[v]);
        }
      } else {
        // The key is compared with the raw sample, before the palette turns it into a grey level.
        // A key of -1 matches no sample.
        if (static_cast<int32_t>(v) == p.trnsKey) continue;
        if (3 * static_cast<size_t>(v) >= paletteSize) return false;
        // Grey images need a palette too: the first byte of entry v is the level shown for sample
        // v.
        px[0] = px[1] = px[2] = pal[3 * v];
        px[3] = 255;
      }
    }
    return true;
  }

  // Keeps the high byte of each sample, which PNG stores first, and drops the low one without
  // rounding: 0x12FF becomes 0x12.
  bool Row16(const uint8_t* s, uint8_t* line, const cPNGparser::Pass& g) const {
    const int32_t width = p.imgWidth;
    const bool keyed = p.trnsKey != -1;
    const std::vector<uint8_t>& t = p.trnsBytes;
    switch (p.imgColorType) {
      case 6:
        for (int32_t x = g.startCol; x < width; x += g.colStep, s += 8) Store(line + 4 * x, s[0], s[2], s[4], s[6]);
        return true;
      case 4:
        for (int32_t x = g.startCol; x < width; x += g.colStep, s += 4) Store(line + 4 * x, s[0], s[0], s[0], s[2]);
        return true;
      case 2:
        // The key is read from t[0], t[2] and t[4], the high bytes of three 16-bit samples, so six
        // bytes must be there.
        if (keyed && t.size() < 6) return false;
        for (int32_t x = g.startCol; x < width; x += g.colStep, s += 6) {
          if (keyed && s[0] == t[0] && s[2] == t[2] && s[4] == t[4]) continue;
          Store(line + 4 * x, s[0], s[2], s[4], 255);
        }
        return true;
      case 0:
        if (keyed && t.empty()) return false;
        for (int32_t x = g.startCol; x < width; x += g.colStep, s += 2) {
          if (keyed && s[0] == t[0]) continue;
          Store(line + 4 * x, s[0], s[0], s[0], 255);
        }
        return true;
      default: return true;  // palette images at depth 16 are refused by the header check
    }
  }
};

bool cPNGparser::DecodeNonInterlaced(std::vector<uint8_t>& inflated) {
  int32_t bytesPerPixel, bitsPerPixel;
  GetPixelSizes(bytesPerPixel, bitsPerPixel);
  if (bytesPerPixel < 1) return false;
  const int64_t rowBytes = CalcRowBytes(bitsPerPixel, imgWidth);
  const int64_t stride = rowBytes + 1;
  // A row takes its filter byte as well: with 15 bytes of pixels and 4 rows, 64 bytes must be
  // present. Checking once here keeps the row pointers below in range.
  if (stride * imgHeight > static_cast<int64_t>(inflated.size())) return false;
  uint8_t* base = inflated.data();
  const PngPixelStage stage{*this, *host};
  // Each row is converted right after its filter is undone, while it is still in cache.
  for (int64_t r = 0; r < imgHeight; ++r) {
    uint8_t* row = base + r * stride;
    // Works in place, top row first, so the row above is already unfiltered when this one refers
    // to it. The first row has none.
    png::UnfilterRow(row[0], row + 1, r == 0 ? nullptr : row + 1 - stride, rowBytes, bytesPerPixel);
    if (!stage.ConvertRow(row + 1, 8, r)) return false;
  }
  return true;
}

bool cPNGparser::DecodeInterlaced(std::vector<uint8_t>& inflated) {
  int32_t bytesPerPixel, bitsPerPixel;
  GetPixelSizes(bytesPerPixel, bitsPerPixel);
  if (bytesPerPixel < 1) return false;
  // One scratch buffer serves all passes, so it is sized for the largest.
  int64_t largest = 0;
  for (int32_t pass = 1; pass <= 7; ++pass) {
    const int64_t columns = PassColumns(pass), rows = PassRows(pass);
    if (columns == 0 || rows == 0) continue;
    largest = std::max(largest, rows * (CalcRowBytes(bitsPerPixel, columns) + 1));
  }
  std::vector<uint8_t> scratch(static_cast<size_t>(largest));
  int64_t offset = 0;
  const PngPixelStage stage{*this, *host};
  for (int32_t pass = 1; pass <= 7; ++pass) {
    const int64_t columns = PassColumns(pass), rows = PassRows(pass);
    // An empty pass has no bytes in the stream, not even filter bytes, so the offset must not
    // move. An image one pixel wide, for example, has no columns in pass 2.
    if (columns == 0 || rows == 0) continue;
    const int64_t rowBytes = CalcRowBytes(bitsPerPixel, columns);
    const int64_t stride = rowBytes + 1;
    const int64_t bytes = rows * stride;
    if (offset + bytes > static_cast<int64_t>(inflated.size())) return false;
    std::memcpy(scratch.data(), inflated.data() + offset, static_cast<size_t>(bytes));
    offset += bytes;
    // A pass is filtered as an image of its own, so its first row has no row above. All its rows
    // are unfiltered before any is converted; a refused filter therefore leaves this pass
    // unwritten, though earlier passes are already in the image.
    for (int64_t r = 0; r < rows; ++r) {
      uint8_t* row = scratch.data() + r * stride;
      if (!png::UnfilterRow(row[0], row + 1, r == 0 ? nullptr : row + 1 - stride, rowBytes, bytesPerPixel))
        return false;
    }
    if (!stage.Convert(scratch.data(), pass, rows, stride)) return false;
  }
  return true;
}

}  // namespace codecs
