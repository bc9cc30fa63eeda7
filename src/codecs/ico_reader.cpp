/*
 * Reads icon and cursor data: it checks the directory, picks the entry nearest to a wanted size
 * and depth, and turns that entry into 32 bpp premultiplied pixels in a host. LoadStream drives
 * the work and leaves the entry list behind for the accessors, which count entries from 1. PNG
 * entries are handed to cPNGparser, while bitmap entries pass through DecodeBitmapEntry for colour
 * and then ApplyIconMasks for alpha. The decoding methods read the stream through data_ and size_,
 * which have to be set before they are called and are borrowed from the caller. Offsets inside an
 * entry are computed from its header size, depth and dimensions.
 */
#include "codecs/ico_reader.h"

#include <cstdlib>
#include <cstring>

#include "codecs/decode_limits.h"
#include "codecs/mod_parsers.h"
#include "codecs/pixel_view.h"

namespace codecs {

namespace {

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
// Each byte is widened before the shift, because a top byte of 128 or more shifted by 24 would not
// fit a signed int.
uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
// PNG stores its integers high byte first, unlike the icon directory.
uint32_t Be32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// Bytes in one padded row, or -1 when ByteAlignOnWord gives no result for the depth. The depth is
// capped at 255 because a plain cast to 8 bits would wrap, turning 257 into 1.
int64_t RowBytes(int32_t bits, int32_t width) {
  const auto r = ByteAlignOnWord(static_cast<uint8_t>(bits > 255 ? 255 : bits), width);
  return r ? *r : -1;
}

}  // namespace

// Index runs from 1 to IconCount(). Anything else gives null, which the accessors below turn into
// 0 or false.
const cICOparser::Entry* cICOparser::At(int32_t Index) const {
  if (Index < 1 || Index > IconCount()) return nullptr;
  return &entries_[static_cast<size_t>(Index - 1)];
}

int32_t cICOparser::Height(int32_t Index) const { return At(Index) ? EntryHeight(*At(Index)) : 0; }
int32_t cICOparser::Width(int32_t Index) const { return At(Index) ? EntryWidth(*At(Index)) : 0; }
// LoadStream overwrites the planes field of the directory, 255 marking a PNG entry and 1 a bitmap,
// so the field no longer holds what the stream said.
bool cICOparser::IsIconPNG(int32_t Index) const { return At(Index) && At(Index)->planes == 255; }
int32_t cICOparser::bitDepth(int32_t Index) const { return At(Index) ? At(Index)->bitCount : 0; }
int32_t cICOparser::ColorCount(int32_t Index) const { return At(Index) ? ColorCountOf(*At(Index)) : 0; }
int64_t cICOparser::ColorByteOffset(int32_t Index) const { return At(Index) ? ColorByteOffsetOf(*At(Index)) : 0; }

// -1 tells the caller that the depth has no row size; it must be tested before the value is used
// as a length.
int64_t cICOparser::XorMaskSize(const Entry& e) const {
  const int64_t row = RowBytes(e.bitCount, EntryWidth(e));
  return row < 0 ? -1 : row * EntryHeight(e);
}
int64_t cICOparser::AndMaskSize(const Entry& e) const { return RowBytes(1, EntryWidth(e)) * EntryHeight(e); }
// The AND mask is the last part of an entry, so it is located from the end. If bytesInRes is too
// small the result falls before imageOffset, which DecodeBitmapEntry checks for.
int64_t cICOparser::MaskByteOffset(const Entry& e) const {
  return int64_t{e.imageOffset} + e.bytesInRes - AndMaskSize(e);
}
int64_t cICOparser::HeaderSize(const Entry& e) const { return e.headerSize; }
// Depths below 16 are taken to have a full table of 4-byte colours between header and pixels: 8
// bytes at 1 bpp, 64 at 4 bpp, 1024 at 8 bpp.
int64_t cICOparser::ColorByteOffsetOf(const Entry& e) const {
  return int64_t{e.imageOffset} + HeaderSize(e) + (e.bitCount < 16 ? int64_t{4} << e.bitCount : 0);
}
// The table size is what remains of the entry after header and both bitmaps. For 16 x 16 at 4 bpp
// with 296 bytes: 296 - 128 - 64 - 40 = 64 bytes, so 16 colours.
int32_t cICOparser::ColorCountOf(const Entry& e) const {
  if (e.bitCount > 8) return 0;
  const int64_t n = (int64_t{e.bytesInRes} - XorMaskSize(e) - AndMaskSize(e) - (e.headerSize & 0xFF)) / 4;
  // A count the entry's data cannot hold, or beyond the depth's palette, is clamped.
  const int64_t top = int64_t{1} << e.bitCount;
  return static_cast<int32_t>(n < 0 ? 0 : n > top ? top : n);
}

// A streamLength of 0 is replaced by the length up to the end of the buffer, and the caller sees
// the new value. With a null cHost the call stops after checking the directory, which is enough
// for the accessors. A directory that fails the checks leaves no entries, but a failed decode
// keeps them.
bool cICOparser::LoadStream(const uint8_t* inStream, int64_t streamSize, int32_t desiredWidth, int32_t desiredHeight,
                            Host* cHost, int64_t streamOffset, int64_t& streamLength, int32_t icoBitDepth,
                            uintptr_t GlobalToken) {
  entries_.clear();
  chosen_ = 0;
  if (inStream == nullptr || streamOffset < 0 || streamOffset >= streamSize) return false;
  if (streamLength == 0) streamLength = streamSize - streamOffset;
  if (streamLength < 0 || streamLength > streamSize - streamOffset) return false;
  const uint8_t* d = inStream + streamOffset;
  const int64_t len = streamLength;
  if (len < 6) return false;
  const uint16_t reserved = Le16(d), type = Le16(d + 2), count = Le16(d + 4);
  if (reserved != 0 || (type != 1 && type != 2) || count < 1) return false;
  const int64_t directoryEnd = 6 + int64_t{16} * count;
  if (directoryEnd > len) return false;
  int64_t total = directoryEnd;
  entries_.resize(count);
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t* p = d + 6 + 16 * i;
    Entry& e = entries_[static_cast<size_t>(i)];
    e = Entry{p[0], p[1], p[2], p[3], Le16(p + 4), Le16(p + 6), Le32(p + 8), Le32(p + 12), 0};
    total += e.bytesInRes;
  }
  // The directory and the sizes of all entries together must fit the stream. The sum is 64 bits
  // wide, so 65535 entries with 32-bit sizes cannot overflow it.
  bool valid = total <= len;
  for (Entry& e : entries_) {
    if (!valid) break;
    // Every entry's data lies inside the stream, its bit-count field included.
    if (int64_t{e.imageOffset} + e.bytesInRes > len || int64_t{e.imageOffset} + 16 > len) {
      valid = false;
      break;
    }
    e.planes = 1;
    const uint8_t* data = d + e.imageOffset;
    const uint16_t bits = Le16(data + 14);
    // Offset 14 is the bit count of a bitmap header, but in a PNG it falls on the last two letters
    // of "IHDR". 'D' (0x44) and 'R' (0x52) read as a little-endian word give 0x5244 = 21060, so
    // this value marks a PNG.
    if (bits == 21060) {
      data_ = d;
      size_ = len;
      valid = ReadPNGIconHeader(e);
      data_ = nullptr;
    } else {
      e.headerSize = Le32(data);
      // The bitmap header's depth overrides the directory's. The directory value survives where
      // the header has 0, and 0 in both makes the whole stream invalid.
      if (bits != 0) e.bitCount = bits;
      if (e.bitCount == 0) valid = false;
    }
  }
  // One bad entry discards the whole list, so the accessors never see a partly checked directory.
  if (!valid) {
    entries_.clear();
    return false;
  }
  type_ = type;
  if (cHost == nullptr) return true;

  chosen_ = SelectBestIcon(desiredWidth, desiredHeight, icoBitDepth);
  const Entry& e = entries_[static_cast<size_t>(chosen_ - 1)];
  // The result of the PNG reader is not used; whether the host holds an image decides. The type is
  // set after the load, so that it replaces whatever the PNG reader stored.
  if (e.planes == 255) {
    cPNGparser png;
    png.gdiplusLoad = gdiplusLoad;
    png.zlib = zlib;
    png.LoadStream(d, len, *cHost, e.imageOffset, e.bytesInRes, GlobalToken);
    if (cHost->Handle() == 0) return false;
    cHost->SetImageType(imgPNGicon);
    return true;
  }
  data_ = d;
  size_ = len;
  const bool ok = DecodeBitmapEntry(e, *cHost);
  // The pointer belongs to the caller's buffer and must not outlive this call.
  data_ = nullptr;
  size_ = 0;
  return ok;
}

// Takes the dimensions from the IHDR chunk, and the depth too if the directory gave none. Needs
// data_ and size_ to be set. A bitCount of 0 stands for failure.
bool cICOparser::ReadPNGIconHeader(Entry& e) const {
  e.planes = 255;
  static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // The signature and the IHDR fields up to the colour type lie inside the entry.
  if (e.bytesInRes < 26 || int64_t{e.imageOffset} + 26 > size_) {
    e.bitCount = 0;
    return false;
  }
  const uint8_t* p = data_ + e.imageOffset;
  if (std::memcmp(p, sig, 8) != 0 || std::memcmp(p + 12, "IHDR", 4) != 0) {
    e.bitCount = 0;
    return false;
  }
  const uint32_t w = Be32(p + 16), h = Be32(p + 20);
  // A side of 256 is stored as 0, as in the directory. A side outside 1 to 256 keeps the
  // directory's byte and clears bitCount, so that the depth is then derived from the IHDR.
  if (w == 256) e.width = 0;
  else if (w >= 1 && w <= 255) e.width = static_cast<uint8_t>(w);
  else e.bitCount = 0;
  if (h == 256) e.height = 0;
  else if (h >= 1 && h <= 255) e.height = static_cast<uint8_t>(h);
  else e.bitCount = 0;
  if (e.bitCount == 0) {
    const uint8_t depth = p[24], colorType = p[25];
    // The depth becomes bits per pixel: 8 bits per sample give 32 with alpha (types 4 and 6), 24
    // for type 2 and 8 otherwise. Samples of 16 bits count as 32 whatever the type.
    if (depth == 16) e.bitCount = 32;
    else if (depth == 0) e.bitCount = 0;
    else if (colorType == 4 || colorType == 6) e.bitCount = 32;
    else if (colorType == 2) e.bitCount = 24;
    else e.bitCount = depth;
  }
  return e.bitCount > 0;
}

// Returns a position from 1. The first pass looks for the smallest positive distance, the second
// for the smallest absolute one. Sides that fall short count double and negative, so larger
// entries are preferred. For 32 x 32 at 32 bpp, a 48 x 48 entry of that depth scores 16 + 16 = 32
// and wins, while a 16 x 16 one scores -64 and is passed over.
int32_t cICOparser::SelectBestIcon(int32_t desiredWidth, int32_t desiredHeight, int32_t depth) const {
  const int32_t count = IconCount();
  if (count == 1) return 1;
  const int32_t W = desiredWidth < 1 ? 32 : desiredWidth;
  const int32_t H = desiredHeight < 1 ? 32 : desiredHeight;
  std::vector<int64_t> first(static_cast<size_t>(count) + 1);
  int64_t best = 10000;
  int32_t chosen = 0;
  for (int32_t i = 1; i <= count; ++i) {
    const Entry& e = entries_[static_cast<size_t>(i - 1)];
    int64_t dw = EntryWidth(e) - W, dh = EntryHeight(e) - H;
    if (EntryWidth(e) < W) dw *= 2;
    if (EntryHeight(e) < H) dh *= 2;
    int64_t dist = dw + dh + std::llabs(int64_t{depth} - e.bitCount);
    // This keeps depths above 32 out of both passes: the value is not positive here, and its
    // absolute value is not below the 10000 limit there.
    if (e.bitCount > 32) dist = -10000;
    first[static_cast<size_t>(i)] = dist;
    if (dist == 0) return i;
    if (dist > 0 && dist < best) {
      best = dist;
      chosen = i;
    }
  }
  if (chosen != 0) return chosen;
  // Reached when no distance was positive, for example when all entries are too small. For 64 x 64
  // at 32 bpp, entries of 16 and 32 pixels at that depth score 192 and 64, so the larger is taken.
  // Running backwards gives ties to the later entry.
  best = 10000;
  for (int32_t i = count; i >= 1; --i) {
    const Entry& e = entries_[static_cast<size_t>(i - 1)];
    const int64_t dist = std::llabs(first[static_cast<size_t>(i)]) + std::llabs(32 - int64_t{e.bitCount});
    if (dist < best) {
      best = dist;
      chosen = i;
    }
  }
  return chosen != 0 ? chosen : 1;
}

// What the system's CreateDIBitmap and GetDIBits make of the entry's XOR bitmap: 32 bpp
// bottom-up colour in the host; false when the entry's data do not hold it.
bool cICOparser::DecodeBitmapEntry(const Entry& e, Host& host) const {
  const int32_t width = EntryWidth(e), height = EntryHeight(e);
  const int32_t bits = e.bitCount;
  const int64_t header = HeaderSize(e);
  // 40 bytes is the size of a BITMAPINFOHEADER, the smallest header accepted here.
  if (header < 40 || int64_t{e.imageOffset} + header > size_) return false;
  const int64_t pixelsAt = ColorByteOffsetOf(e);
  const int64_t xorSize = XorMaskSize(e);
  if (xorSize < 0 || pixelsAt + xorSize > size_) return false;
  // At 32 bpp the alpha comes from the pixels and the AND mask is not read, so it may be absent.
  if (bits != 32) {
    const int64_t mask = MaskByteOffset(e);
    if (mask < e.imageOffset || mask + AndMaskSize(e) > size_) return false;
  }
  if (!WithinDecodeCeiling(width, height)) return false;
  if (!host.InitializeDIB(width, height)) return false;

  const bool paletted = bits == 1 || bits == 4 || bits == 8;
  if (!paletted && bits != 16 && bits != 24 && bits != 32) {
    host.DestroyDIB();  // a depth the system cannot convert: no image, still true
    return true;
  }
  const uint8_t* table = data_ + e.imageOffset + header;
  // A computed count of 0 means a full table for the depth.
  const int32_t colours = paletted ? (ColorCountOf(e) > 0 ? ColorCountOf(e) : 1 << bits) : 0;
  if (paletted && (table + 4 * int64_t{colours} > data_ + size_)) {
    host.DestroyDIB();
    return true;
  }
  const int64_t row = RowBytes(bits, width);
  uint8_t* out = host.BitsPointer();
  for (int32_t y = 0; y < height; ++y) {
    // Entry rows and host rows both run from the bottom up, so no flip is needed.
    const uint8_t* src = data_ + pixelsAt + row * y;
    uint8_t* dst = out + static_cast<size_t>(y) * width * 4;
    for (int32_t x = 0; x < width; ++x, dst += 4) {
      switch (bits) {
        // The alpha byte is left at 0 here; ApplyIconMasks reads it from the entry again.
        case 32: dst[0] = src[4 * x]; dst[1] = src[4 * x + 1]; dst[2] = src[4 * x + 2]; break;
        case 24: dst[0] = src[3 * x]; dst[1] = src[3 * x + 1]; dst[2] = src[3 * x + 2]; break;
        case 16: {
          const uint32_t v = src[2 * x] | src[2 * x + 1] << 8;
          const uint32_t b = v & 31, g = (v >> 5) & 31, r = (v >> 10) & 31;
          // Five bits are widened by repeating the top ones in the low end, so that 31 becomes 255
          // and not 248, and 16 becomes 132.
          dst[0] = static_cast<uint8_t>(b << 3 | b >> 2);
          dst[1] = static_cast<uint8_t>(g << 3 | g >> 2);
          dst[2] = static_cast<uint8_t>(r << 3 | r >> 2);
          break;
        }
        default: {
          const int32_t perByte = 8 / bits;
          const uint32_t byte = src[x / perByte];
          // The leftmost pixel is in the highest bits. At 4 bpp, pixel 0 has shift 4 and pixel 1
          // shift 0.
          const int32_t shift = 8 - bits * (x % perByte + 1);
          const uint32_t index = (byte >> shift) & ((1u << bits) - 1);
          // An index beyond the table leaves the pixel at the 0 bytes InitializeDIB put there,
          // which is black.
          if (index < static_cast<uint32_t>(colours)) {
            dst[0] = table[4 * index];
            dst[1] = table[4 * index + 1];
            dst[2] = table[4 * index + 2];
          }
          break;
        }
      }
    }
  }
  return ApplyIconMasks(e, host);
}

// Expects the colours in the host already, and data_ set to the bytes the entry's offsets refer
// to. It adds the alpha, then sets the host's image type and alpha kind.
bool cICOparser::ApplyIconMasks(const Entry& e, Host& host) const {
  const ByteView2D grid = MapDIBToArray(host);
  const int32_t width = host.Width(), height = host.Height();
  int32_t imageType;
  if (e.bitCount == 32) {
    const uint8_t* src = data_ + ColorByteOffsetOf(e);
    for (int32_t y = 0; y < height; ++y) {
      uint8_t* px = grid.row(y);
      const uint8_t* s = src + static_cast<size_t>(y) * width * 4;
      for (int32_t x = 0; x < width; ++x, px += 4) {
        const uint32_t a = s[4 * x + 3];
        if (a == 0) {
          px[0] = px[1] = px[2] = px[3] = 0;
        } else if (a == 255) {
          px[3] = 255;
        } else {
          // The host holds premultiplied colour: 200 at alpha 128 becomes 200 * 128 / 255 = 100.
          // Alpha 0 and 255 are handled above without the division.
          px[0] = static_cast<uint8_t>(px[0] * a / 255);
          px[1] = static_cast<uint8_t>(px[1] * a / 255);
          px[2] = static_cast<uint8_t>(px[2] * a / 255);
          px[3] = static_cast<uint8_t>(a);
        }
      }
    }
    imageType = type_ == 1 ? imgIconARGB : imgCursorARGB;
  } else {
    const int64_t row = RowBytes(1, width);
    const uint8_t* mask = data_ + MaskByteOffset(e);
    for (int32_t y = 0; y < height; ++y) {
      uint8_t* px = grid.row(y);
      const uint8_t* m = mask + row * y;
      for (int32_t x = 0; x < width; ++x, px += 4) {
        // A set bit means transparent, and the highest bit is the leftmost pixel: x = 10 tests
        // byte 1 against 0x20. The colour is cleared too, since a premultiplied pixel with alpha 0
        // must be all 0.
        if (m[x >> 3] & (0x80 >> (x & 7))) {
          px[0] = px[1] = px[2] = px[3] = 0;
        } else {
          px[3] = 255;
        }
      }
    }
    imageType = type_ == 1 ? imgIcon : imgCursor;
  }
  host.SetImageType(imageType);
  int32_t kind = 0, analysed = imageType;
  // The alpha kind is worked out from the finished pixels, so this has to follow the loops above.
  ValidateAlphaChannel(grid, false, kind, analysed);
  host.SetAlpha(kind);
  return true;
}

}  // namespace codecs
