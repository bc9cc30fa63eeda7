/*
 * Turns a PngImage into file bytes in stages: samples are packed into rows, filtered, compressed,
 * and wrapped in chunks with length and CRC. MakePng runs the whole chain, while tests that need a
 * damaged or unusual file call the stages themselves and alter the bytes in between. Values are
 * written as given, without checking that they form a legal PNG, which is what lets tests build
 * invalid headers. RandomImage supplies repeatable input from a seed.
 */
#pragma once
// Builds PNG files for the reader tests: any colour type, depth, interlace, palette and
// tRNS, rows filtered with a chosen or cycling filter, compressed with zlib.
#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace qmtest {

using Bytes = std::vector<uint8_t>;

// PNG stores its integers with the high byte first, whatever the machine's own order.
inline void PutBe32(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v >> 24));
  b.push_back(static_cast<uint8_t>(v >> 16));
  b.push_back(static_cast<uint8_t>(v >> 8));
  b.push_back(static_cast<uint8_t>(v));
}

// The length counts the data alone, but the CRC also covers the four type characters. zeroCrc is
// applied last and so wins over badCrc.
inline void PutChunk(Bytes& png, const char* type, const Bytes& data, bool badCrc = false, bool zeroCrc = false) {
  PutBe32(png, static_cast<uint32_t>(data.size()));
  Bytes td(type, type + 4);
  td.insert(td.end(), data.begin(), data.end());
  png.insert(png.end(), td.begin(), td.end());
  uint32_t crc = static_cast<uint32_t>(crc32(0, td.data(), static_cast<uInt>(td.size())));
  // Flipping one bit guarantees a value different from the right one.
  if (badCrc) crc ^= 1;
  if (zeroCrc) crc = 0;
  PutBe32(png, crc);
}

inline Bytes Signature() { return {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}; }

inline Bytes Ihdr(uint32_t w, uint32_t h, uint8_t depth, uint8_t colorType, uint8_t interlace = 0) {
  Bytes d;
  PutBe32(d, w);
  PutBe32(d, h);
  // The two zeros are the compression and filter methods, which have no other legal value; the
  // data comes to 13 bytes.
  d.insert(d.end(), {depth, colorType, 0, 0, interlace});
  return d;
}

inline Bytes Zlib(const Bytes& raw, int level = 6) {
  // compressBound gives the worst case; compress2 then puts the real length in `len`, and the
  // buffer is cut to it.
  uLongf len = compressBound(raw.size());
  Bytes z(len);
  compress2(z.data(), &len, raw.data(), raw.size(), level);
  z.resize(len);
  return z;
}

inline int Channels(int colorType) {
  switch (colorType) {
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    // Grey and palette images both have one sample per pixel.
    default: return 1;
  }
}

// An image as samples: samples[(y * w + x) * channels + c], each below 2^depth.
struct PngImage {
  int w = 1, h = 1, depth = 8, colorType = 0, interlace = 0;
  // Packing does not mask: below depth 8 a value that is too large would spill into its
  // neighbours' bits.
  std::vector<uint32_t> samples;
  Bytes plte;              // palette bytes (type 3)
  Bytes trns;              // tRNS chunk data, empty for none
  int filter = -1;         // -1: cycle 0..4 over the rows
};

// Picks the neighbour nearest to a + b - c, with ties going to a, then b, as decoders do. For a =
// 10, b = 25, c = 20 the estimate is 15; a and c are both 5 away, so a wins.
inline uint8_t Paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
  if (pb <= pc) return static_cast<uint8_t>(b);
  return static_cast<uint8_t>(c);
}

// Packs and filters the rows of one (sub-)image of the given pixel columns and rows.
inline void AppendRows(const PngImage& im, const std::vector<int>& xs, const std::vector<int>& ys, Bytes& out) {
  // An empty interlace pass adds nothing, not even filter bytes; a stray byte would shift the
  // passes after it.
  if (xs.empty() || ys.empty()) return;
  const int ch = Channels(im.colorType);
  const int bitsPerPixel = im.depth * ch;
  // Rounded up to whole bytes: 9 pixels of 1 bit take 2.
  const size_t rowBytes = (static_cast<size_t>(bitsPerPixel) * xs.size() + 7) / 8;
  // Filters look back whole bytes, so depths below 8 use a distance of 1.
  const int bpp = std::max(1, bitsPerPixel / 8);
  Bytes prev(rowBytes, 0);
  int n = 0;
  for (int y : ys) {
    Bytes row(rowBytes, 0);
    size_t bit = 0;
    for (int x : xs) {
      for (int c = 0; c < ch; ++c) {
        const uint32_t v = im.samples[(static_cast<size_t>(y) * im.w + x) * ch + c];
        if (im.depth == 16) {
          row[bit / 8] = static_cast<uint8_t>(v >> 8);
          row[bit / 8 + 1] = static_cast<uint8_t>(v);
        } else if (im.depth == 8) {
          row[bit / 8] = static_cast<uint8_t>(v);
        } else {
          // The first pixel goes into the high bits: at depth 2 the second one is shifted left by
          // 8 - 2 - 2 = 4.
          row[bit / 8] |= static_cast<uint8_t>(v << (8 - im.depth - bit % 8));
        }
        bit += im.depth;
      }
    }
    // `n` restarts with each call, so each interlace pass begins the cycle at filter 0.
    const int f = im.filter >= 0 ? im.filter : n % 5;
    out.push_back(static_cast<uint8_t>(f));
    for (size_t i = 0; i < rowBytes; ++i) {
      // Predictions use unfiltered bytes, the values a decoder has restored by then; neighbours
      // outside the image count as 0.
      const int a = i >= static_cast<size_t>(bpp) ? row[i - bpp] : 0;
      const int b = n > 0 ? prev[i] : 0;
      const int c = (i >= static_cast<size_t>(bpp) && n > 0) ? prev[i - bpp] : 0;
      int pred = 0;
      if (f == 1) pred = a;
      if (f == 2) pred = b;
      if (f == 3) pred = (a + b) / 2;
      if (f == 4) pred = Paeth(a, b, c);
      // The difference wraps modulo 256: 5 - 10 is stored as 251.
      out.push_back(static_cast<uint8_t>(row[i] - pred));
    }
    prev = row;
    ++n;
  }
}

// Returns the filtered bytes before compression, so raw[0] is the first row's filter byte, which
// tests can overwrite.
inline Bytes RawImageData(const PngImage& im) {
  Bytes raw;
  if (!im.interlace) {
    std::vector<int> xs(im.w), ys(im.h);
    for (int i = 0; i < im.w; ++i) xs[i] = i;
    for (int i = 0; i < im.h; ++i) ys[i] = i;
    AppendRows(im, xs, ys, raw);
    return raw;
  }
  // Starting rows and columns, then steps, of the seven Adam7 passes. In a 1 x 1 image just the
  // first pass has a pixel.
  static const int sr[7] = {0, 0, 4, 0, 2, 0, 1}, sc[7] = {0, 4, 0, 2, 0, 1, 0};
  static const int rs[7] = {8, 8, 8, 4, 4, 2, 2}, cs[7] = {8, 8, 4, 4, 2, 2, 1};
  for (int p = 0; p < 7; ++p) {
    std::vector<int> xs, ys;
    for (int x = sc[p]; x < im.w; x += cs[p]) xs.push_back(x);
    for (int y = sr[p]; y < im.h; y += rs[p]) ys.push_back(y);
    AppendRows(im, xs, ys, raw);
  }
  return raw;
}

inline Bytes MakePng(const PngImage& im) {
  Bytes png = Signature();
  PutChunk(png, "IHDR", Ihdr(im.w, im.h, im.depth, im.colorType, im.interlace));
  // The format wants the palette before tRNS, and both before the image data.
  if (!im.plte.empty()) PutChunk(png, "PLTE", im.plte);
  if (!im.trns.empty()) PutChunk(png, "tRNS", im.trns);
  PutChunk(png, "IDAT", Zlib(RawImageData(im)));
  PutChunk(png, "IEND", {});
  return png;
}

// Random samples for a colour type and depth; palette images get a palette of
// `paletteSize` entries and indices below it.
inline PngImage RandomImage(int w, int h, int depth, int colorType, int interlace, uint32_t seed,
                            int paletteSize = 0) {
  std::mt19937 rng(seed);
  PngImage im;
  im.w = w;
  im.h = h;
  im.depth = depth;
  im.colorType = colorType;
  im.interlace = interlace;
  const int ch = Channels(colorType);
  im.samples.resize(static_cast<size_t>(w) * h * ch);
  const uint32_t top = depth == 16 ? 65535u : (1u << depth) - 1;
  if (colorType == 3) {
    // By default the palette covers each index the depth can express, such as 16 entries at depth
    // 4.
    if (paletteSize == 0) paletteSize = 1 << depth;
    for (int i = 0; i < paletteSize * 3; ++i) im.plte.push_back(static_cast<uint8_t>(rng()));
    for (auto& s : im.samples) s = rng() % paletteSize;
  } else {
    for (auto& s : im.samples) s = rng() % (top + 1);
    if (ch == 2 || ch == 4) {  // some alpha 0 and 255 among the partial values
      for (size_t i = ch - 1; i < im.samples.size(); i += ch) {
        const uint32_t k = rng() % 4;
        if (k == 0) im.samples[i] = 0;
        if (k == 1) im.samples[i] = top;
      }
    }
  }
  return im;
}

}  // namespace qmtest
