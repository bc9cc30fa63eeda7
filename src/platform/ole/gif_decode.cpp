// The first image of a GIF into an 8-bit bottom-up DIB section that keeps the palette
// indices (local colour table, else the global one), de-interlaced. Data that end inside
// the image leave the remaining pixels at index 0, but a picture larger than its codes could
// ever fill is refused before it is allocated.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/ole/loader.h"

namespace ole {
namespace {

struct Reader {
  const uint8_t* d;
  size_t n, p = 0;
  bool has(size_t k) const { return p + k <= n; }
  uint8_t u8() { return d[p++]; }
  uint16_t u16() { const uint16_t v = static_cast<uint16_t>(d[p] | (d[p + 1] << 8)); p += 2; return v; }
  bool skipBlocks() {
    while (has(1)) {
      const uint8_t len = u8();
      if (len == 0) return true;
      if (!has(len)) return false;
      p += len;
    }
    return false;
  }
};

}  // namespace

gdi::HBITMAP DecodeGif(const uint8_t* data, size_t size) {
  Reader r{data, size};
  if (!data || size < 13) return 0;
  // The signature in any letter case, as the GIF reader accepts it.
  char sig[6];
  for (int i = 0; i < 6; ++i) sig[i] = static_cast<char>(std::toupper(data[i]));
  if (std::memcmp(sig, "GIF87A", 6) != 0 && std::memcmp(sig, "GIF89A", 6) != 0) return 0;
  r.p = 10;
  const uint8_t flags = r.u8();
  r.p = 13;
  std::vector<gdi::RGBQUAD> global, local;
  const auto table = [&](int bits, std::vector<gdi::RGBQUAD>& out) {
    const int count = 1 << (bits + 1);
    if (!r.has(3 * static_cast<size_t>(count))) return false;
    for (int i = 0; i < count; ++i) {
      const uint8_t red = r.u8(), green = r.u8(), blue = r.u8();
      out.push_back(gdi::RGBQUAD{blue, green, red, 0});
    }
    return true;
  };
  if ((flags & 0x80) && !table(flags & 7, global)) return 0;
  // Skip extensions (and stray zero bytes) up to the first image descriptor.
  while (true) {
    if (!r.has(1)) return 0;
    const uint8_t b = r.u8();
    if (b == 0x2C) break;
    if (b == 0x21) {
      if (!r.has(1)) return 0;
      r.p += 1;
      if (!r.skipBlocks()) return 0;
    } else if (b == 0x3B) {
      return 0;
    } else if (b != 0) {
      return 0;
    }
  }
  if (!r.has(9)) return 0;
  r.p += 4;
  const int32_t width = r.u16(), height = r.u16();
  const uint8_t iflags = r.u8();
  if ((iflags & 0x80) && !table(iflags & 7, local)) return 0;
  const std::vector<gdi::RGBQUAD>& colours = local.empty() ? global : local;
  if (colours.empty() || !gdi::WithinDecodeCeiling(width, height) || !r.has(1)) return 0;
  const int minCode = r.u8();
  if (minCode < 1 || minCode > 11) return 0;

  // Gather the data sub-blocks.
  std::vector<uint8_t> lzw;
  while (r.has(1)) {
    const uint8_t len = r.u8();
    if (len == 0) break;
    const size_t take = r.has(len) ? len : r.n - r.p;
    lzw.insert(lzw.end(), r.d + r.p, r.d + r.p + take);
    r.p += take;
  }
  // Each table entry is one longer than the string of the code before it, so the k-th code
  // gives at most k pixels, and none more than the table's longest string.
  const int64_t codes = static_cast<int64_t>(lzw.size()) * 8 / (minCode + 1);
  const int64_t fillable = std::min(codes * (codes + 1) / 2, codes * kGifPixelsPerCode);
  if (int64_t{width} * height > fillable) return 0;

  std::vector<uint8_t> indices(static_cast<size_t>(width) * height, 0);
  {
    const int clear = 1 << minCode, end = clear + 1;
    std::vector<uint16_t> prefix(4096);
    std::vector<uint8_t> suffix(4096), stack(4097);
    int codeSize = minCode + 1, next = clear + 2, old = -1;
    uint8_t first = 0;
    size_t out = 0, bitPos = 0;
    const size_t total = indices.size(), bits = lzw.size() * 8;
    for (int i = 0; i < clear; ++i) { prefix[i] = 0xFFFF; suffix[i] = static_cast<uint8_t>(i); }
    while (out < total && bitPos + codeSize <= bits) {
      int code = 0;
      for (int i = 0; i < codeSize; ++i, ++bitPos) code |= ((lzw[bitPos >> 3] >> (bitPos & 7)) & 1) << i;
      if (code == clear) { codeSize = minCode + 1; next = clear + 2; old = -1; continue; }
      if (code == end) break;
      int sp = 0, c = code;
      if (old == -1) {
        if (code >= clear) break;
        indices[out++] = static_cast<uint8_t>(code);
        old = code;
        first = static_cast<uint8_t>(code);
        continue;
      }
      if (code > next || (code >= clear && code < clear + 2)) break;
      if (code == next) { stack[sp++] = first; c = old; }
      while (c >= clear && sp < 4096) { stack[sp++] = suffix[c]; c = prefix[c]; }
      if (c >= clear) break;
      stack[sp++] = static_cast<uint8_t>(c);
      first = static_cast<uint8_t>(c);
      while (sp > 0 && out < total) indices[out++] = stack[--sp];
      if (next < 4096) {
        prefix[next] = static_cast<uint16_t>(old);
        suffix[next] = first;
        ++next;
        if (next == (1 << codeSize) && codeSize < 12) ++codeSize;
      }
      old = code;
    }
  }

  gdi::BITMAPINFO info;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biBitCount = 8;
  info.bmiHeader.biClrUsed = static_cast<uint32_t>(colours.size());
  for (size_t i = 0; i < colours.size() && i < 256; ++i) info.bmiColors[i] = colours[i];
  void* bits = nullptr;
  const gdi::HBITMAP bitmap = gdi::CreateDIBSection(0, &info, gdi::DIB_RGB_COLORS, &bits, 0, 0);
  if (!bitmap) return 0;
  const size_t stride = (static_cast<size_t>(width) + 3) & ~size_t{3};
  // Row order of an interlaced image: every 8th from 0, every 8th from 4, every 4th from 2,
  // every 2nd from 1.
  std::vector<int32_t> order;
  order.reserve(height);
  if (iflags & 0x40) {
    const int starts[4] = {0, 4, 2, 1}, steps[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
      for (int32_t y = starts[pass]; y < height; y += steps[pass]) order.push_back(y);
  } else {
    for (int32_t y = 0; y < height; ++y) order.push_back(y);
  }
  for (int32_t i = 0; i < height; ++i) {
    const int32_t y = order[i];  // picture row from the top
    std::memcpy(static_cast<uint8_t*>(bits) + static_cast<size_t>(height - 1 - y) * stride,
                indices.data() + static_cast<size_t>(i) * width, static_cast<size_t>(width));
  }
  return bitmap;
}

}  // namespace ole
