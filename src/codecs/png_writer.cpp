/*
 * Encodes a host's 32-bit pixels as a PNG byte stream. AnalyzeColors tries a one-byte form, grey
 * or palette, and PrepareTrueColor takes over when there are more than 256 distinct pixel values.
 * Either one settles ColorType and TransKey and lays the rows into RowData; the chunk writers
 * depend on that state, so they run afterwards and in the order PNG demands. SaveAsPNG empties the
 * state once the chunks are done, on success or failure, and delivers only a finished stream.
 */
#include "codecs/png_writer.h"

#include <cstring>

#include "codecs/writer_alpha.h"
#include "codecs/writer_file.h"

namespace codecs {
namespace {

// value is the whole pixel, alpha byte included, so one colour with two alphas takes two entries.
// alpha is filled in after the scan.
struct ColourEntry {
  int32_t value;
  int32_t alpha;
};

inline int32_t PixelValue(const uint8_t* p) {
  int32_t v;
  // Bytes B, G, R, A read little-endian as 0xAARRGGBB, which the shifts on these values rely on.
  std::memcpy(&v, p, 4);
  return v;
}

// Binary search over entries 1..count (index 0 unused): the index of value, or where it
// belongs with found false.
int32_t Find(const std::vector<ColourEntry>& list, int32_t count, int32_t value, bool& found) {
  int32_t low = 1, high = count, mid = 1;
  found = false;
  if (count == 0) return 1;
  while (low <= high) {
    mid = low + (high - low) / 2;
    if (list[mid].value == value) {
      found = true;
      return mid;
    }
    if (list[mid].value > value) high = mid - 1; else low = mid + 1;
  }
  // mid is the last entry probed, a neighbour of the gap. With 10, 20, 30 and value 25 the search
  // ends at mid 3, and 30 is larger, so 25 belongs at 3; value 35 also ends there and gets 4.
  return list[mid].value < value ? mid + 1 : mid;
}

inline uint8_t Unpremultiply(uint32_t c, uint32_t a) {
  // PNG stores straight colour, so the alpha is divided out: c 64 at a 128 gives 127. a must not
  // be 0, and a colour above its alpha is clamped to 255.
  const uint32_t v = c * 255 / a;
  return static_cast<uint8_t>(v > 255 ? 255 : v);
}

// The start of the bytes of the host's row y (row 0 the bottom one, which comes last in the
// file) in image data of rows of `rowBytes` bytes, each behind its filter-type byte.
inline uint8_t* RowBytesOf(UnfilledBytes& rows, int32_t height, size_t rowBytes, int32_t y) {
  // With height 3 and rowBytes 4, y 0 starts at 2 * 5 + 1 = 11, the last of three rows.
  return rows.data() + static_cast<size_t>(height - 1 - y) * (rowBytes + 1) + 1;
}

}  // namespace

bool cPNGwriter::SaveAsPNG(const Host& cHost, const std::string& Filename, std::vector<uint8_t>& outStream) {
  if (cHost.Handle() == 0) return false;
  if (!zlib_.IsZlibAvailable()) return false;
  if (!Filename.empty() && !CanCreateFile(Filename)) {
    zlib_.Release();
    return false;
  }
  int32_t alphaKind = cHost.Alpha();
  if (alphaKind == AlphaNone && IsFullyTransparent(cHost)) alphaKind = AlphaSimple;

  bool ok = false;
  std::vector<uint8_t> out;
  try {
    TransKey = -1;
    if (!AnalyzeColors(cHost, alphaKind)) PrepareTrueColor(cHost, alphaKind);
    bool skipBackground = false;
    // The chain stops at the first failure. WritePLTE has to run before skipBackground is read,
    // and PNG wants PLTE ahead of bKGD and tRNS, and all three ahead of the image data.
    ok = WriteHeader(out, cHost, 0) && WriteTextChunks(out, true) && WritePLTE(out, skipBackground) &&
         (skipBackground || WriteBKGD(out)) && WriteTRNS(out) && WriteImageData(out, cHost) &&
         WriteTIME(out) && WriteTextChunks(out, false) && WriteCustomText(out) && WriteIEND(out);
  } catch (const std::exception&) {
    ok = false;
  }
  PaletteData.clear();
  TransData.clear();
  RowData.clear();
  RowData.shrink_to_fit();
  rows_ = LaidOutRows{};
  zlib_.Release();
  if (ok) {
    if (Filename.empty()) outStream = std::move(out);
    else ok = WriteFileReplacing(Filename, out);
  } else if (Filename.empty()) {
    outStream.clear();
  }
  return ok;
}

bool cPNGwriter::AnalyzeColors(const Host& host, int32_t alphaKind) {
  const int32_t width = host.Width(), height = host.Height();
  const uint8_t* bits = host.BitsPointer();
  const size_t pixels = static_cast<size_t>(width) * height;
  // Index 0 is unused and up to 256 values follow. The last slot is there because appending value
  // 256 forms the address of list[257], even though nothing is moved then.
  std::vector<ColourEntry> list(258, ColourEntry{0, 0});
  int32_t count = 0;
  bool found = false;
  int32_t last = 0;
  bool haveLast = false;
  for (size_t i = 0; i < pixels; ++i) {
    const int32_t v = PixelValue(bits + i * 4);
    if (haveLast && v == last) continue;
    last = v;
    haveLast = true;
    const int32_t at = Find(list, count, v, found);
    if (found) continue;
    // Gives up on the 257th value before ColorType or RowData is touched, so PrepareTrueColor
    // starts from a clean state.
    if (count == 256) return false;
    std::memmove(&list[at + 1], &list[at], sizeof(ColourEntry) * static_cast<size_t>(count - at + 1));
    list[at] = ColourEntry{v, 0};
    ++count;
  }
  int32_t nonOpaque = 0, single = 0;
  bool partial = false;
  for (int32_t k = 1; k <= count; ++k) {
    // The shift is done unsigned: a signed one would turn the alpha of an opaque pixel into -1
    // instead of 255.
    list[k].alpha = alphaKind != AlphaNone ? static_cast<int32_t>(static_cast<uint32_t>(list[k].value) >> 24) : 255;
    if (list[k].alpha != 255) {
      ++nonOpaque;
      single = k;
      if (list[k].alpha != 0) partial = true;
    }
  }
  // For a palette image TransKey only matters as -1 (all opaque) or not. A single non-opaque entry
  // leaves its list index, which also lets the grey test run; several give 0 and rule grey out.
  TransKey = nonOpaque == 0 ? -1 : nonOpaque == 1 ? single : 0;
  ColorType = 3;
  auto colourOf = [](int32_t v) { return static_cast<uint32_t>(v) & 0xFFFFFFu; };
  // Grey keeps no partial alpha: a partly transparent grey picture stays a palette image.
  if (TransKey != 0 && !partial) {
    bool grey = true;
    for (int32_t k = 1; k <= count && grey; ++k) {
      const uint32_t c = colourOf(list[k].value);
      grey = (c & 0xFF) == ((c >> 8) & 0xFF) && (c & 0xFF) == ((c >> 16) & 0xFF);
    }
    if (grey) ColorType = 0;
  }
  if (ColorType == 0 && alphaKind != AlphaNone) {
    bool marked[256] = {};
    for (int32_t k = 1; k <= count; ++k) {
      // Collects the grey levels that the transparent key must avoid. Fully transparent black does
      // not count, so level 0 stays free when no visible pixel is black.
      const uint32_t c = colourOf(list[k].value);
      if (c != 0) marked[c & 0xFF] = true;
      else if (list[k].alpha != 0) marked[0] = true;
    }
    if (!marked[0]) {
      TransKey = 0;
    } else {
      int32_t key = -1;
      // Level 0 is taken here. Visible levels 0, 1 and 5 plus transparent black make count 4, so
      // levels 1 to 3 are tried and 2 becomes the key.
      for (int32_t level = 1; level <= count - 1 && level < 256; ++level) {
        if (!marked[level]) {
          key = level;
          break;
        }
      }
      if (key >= 0) TransKey = key;
      else if (TransKey != -1) ColorType = 3;  // no free level: a key would hide visible pixels
    }
  }

  const size_t rowBytes = static_cast<size_t>(width);
  BeginRows(width, height, 1);
  if (ColorType == 0) {
    const uint8_t key = static_cast<uint8_t>(TransKey);
    for (int32_t y = 0; y < height; ++y) {
      const uint8_t* p = bits + static_cast<size_t>(y) * rowBytes * 4;
      uint8_t* dst = RowBytesOf(RowData, height, rowBytes, y);
      for (size_t x = 0; x < rowBytes; ++x, p += 4) dst[x] = p[3] != 0 ? p[0] : key;
      RowLaidOut(height - 1 - y);
    }
    return true;
  }

  std::vector<int32_t> paletteIndex(static_cast<size_t>(count) + 1);
  if (TransKey == -1) {
    for (int32_t k = 1; k <= count; ++k) paletteIndex[k] = k - 1;
  } else {
    // Non-opaque entries go to the front because tRNS may stop early, the entries after it
    // counting as opaque. If entries 2 and 4 of five are non-opaque, entries 1 to 5 get the
    // indices 4, 0, 3, 1, 2.
    int32_t front = 0, back = count - 1;
    for (int32_t k = 1; k <= count; ++k) paletteIndex[k] = list[k].alpha != 255 ? front++ : back--;
  }
  last = 0;
  haveLast = false;
  uint8_t lastIndex = 0;
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* p = bits + static_cast<size_t>(y) * rowBytes * 4;
    uint8_t* dst = RowBytesOf(RowData, height, rowBytes, y);
    for (size_t x = 0; x < rowBytes; ++x, p += 4) {
      const int32_t v = PixelValue(p);
      if (!haveLast || v != last) {
        // Every pixel was entered in the list by the first scan, so Find hits here and found needs
        // no test.
        lastIndex = static_cast<uint8_t>(paletteIndex[Find(list, count, v, found)]);
        last = v;
        haveLast = true;
      }
      dst[x] = lastIndex;
    }
    RowLaidOut(height - 1 - y);
  }
  PaletteData.assign(4 + 3 * static_cast<size_t>(count), 0);
  int32_t transparentEntries = 0;
  for (int32_t k = 1; k <= count; ++k) {
    uint8_t* e = PaletteData.data() + 4 + 3 * paletteIndex[k];
    const uint32_t v = static_cast<uint32_t>(list[k].value);
    const uint32_t a = static_cast<uint32_t>(list[k].alpha);
    const uint8_t r = static_cast<uint8_t>(v >> 16), g = static_cast<uint8_t>(v >> 8), b = static_cast<uint8_t>(v);
    if (a == 255) {
      e[0] = r, e[1] = g, e[2] = b;
    } else if (a != 0) {
      e[0] = Unpremultiply(r, a), e[1] = Unpremultiply(g, a), e[2] = Unpremultiply(b, a);
    }
    if (a != 255) ++transparentEntries;
  }
  if (TransKey != -1) {
    // Long enough because the non-opaque entries hold exactly the indices 0 to transparentEntries
    // - 1.
    TransData.assign(4 + static_cast<size_t>(transparentEntries), 0);
    for (int32_t k = 1; k <= count; ++k)
      if (list[k].alpha != 255) TransData[4 + paletteIndex[k]] = static_cast<uint8_t>(list[k].alpha);
  }
  return true;
}

void cPNGwriter::PrepareTrueColor(const Host& host, int32_t alphaKind) {
  const int32_t width = host.Width(), height = host.Height();
  const uint8_t* bits = host.BitsPointer();
  const size_t pixels = static_cast<size_t>(width) * height;
  TransKey = -1;
  if (alphaKind == AlphaNone) {
    ColorType = 2;
  } else {
    ColorType = 6;
    bool marked[3][256] = {};
    bool partial = false;
    for (size_t i = 0; i < pixels && !partial; ++i) {
      const uint8_t* p = bits + i * 4;
      if (p[3] == 255) {
        marked[0][p[0]] = marked[1][p[1]] = marked[2][p[2]] = true;
      } else if (p[3] != 0) {
        // One partly transparent pixel settles colour type 6, since a key colour can only say
        // visible or not.
        partial = true;
      }
    }
    for (int32_t channel = 0; channel < 3 && !partial; ++channel) {
      int32_t j = 0;
      while (j < 256 && marked[channel][j]) ++j;
      if (j < 256) {
        // A level missing from one channel is enough: no opaque pixel can equal the key. If blue
        // never is 7, the key is 0x070707. Its three bytes are equal, so the low byte alone can
        // fill a transparent pixel. With no free level in any channel the type stays 6.
        TransKey = j + j * 256 + j * 65536;
        ColorType = 2;
        break;
      }
    }
  }

  const size_t rowBytes = static_cast<size_t>(width) * (ColorType == 6 ? 4 : 3);
  BeginRows(width, height, ColorType == 6 ? 4 : 3);
  const uint8_t key = static_cast<uint8_t>(TransKey);
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* p = bits + static_cast<size_t>(y) * width * 4;
    uint8_t* dst = RowBytesOf(RowData, height, rowBytes, y);
    if (ColorType == 6) {
      for (int32_t x = 0; x < width; ++x, p += 4, dst += 4) {
        const uint32_t a = p[3];
        if (a == 255) {
          dst[0] = p[2], dst[1] = p[1], dst[2] = p[0], dst[3] = 255;
        } else if (a == 0) {
          // Handled apart because Unpremultiply would divide by zero.
          std::memset(dst, 0, 4);
        } else {
          dst[0] = Unpremultiply(p[2], a), dst[1] = Unpremultiply(p[1], a), dst[2] = Unpremultiply(p[0], a);
          dst[3] = static_cast<uint8_t>(a);
        }
      }
      RowLaidOut(height - 1 - y);
      continue;
    }
    for (int32_t x = 0; x < width; ++x, p += 4, dst += 3) {
      const uint32_t a = p[3];
      if (a == 255) {
        dst[0] = p[2], dst[1] = p[1], dst[2] = p[0];
      } else if (a == 0) {
        dst[0] = dst[1] = dst[2] = key;
      } else {
        dst[0] = Unpremultiply(p[2], a), dst[1] = Unpremultiply(p[1], a), dst[2] = Unpremultiply(p[0], a);
      }
    }
    RowLaidOut(height - 1 - y);
  }
}

}  // namespace codecs
