#pragma once
// 1-bit BMP files in every header form a reader meets, with a two-entry palette of any
// colours and a pattern of set and clear bits, and the colour each pixel must come out in.
#include <cstdint>
#include <string>
#include <vector>

namespace qmtest {

struct OneBitBmp {
  enum class Header { Info, V4, V5, Os2Core, Os2Two };
  const char* name;
  int32_t width;
  int32_t height;  // rows; the file stores them top-down when topDown
  bool topDown;
  Header header;
  uint32_t colour0;  // palette entries as 0xRRGGBB
  uint32_t colour1;
};

// Whether pixel (x, y), y counted from the top, has its bit set: a pattern without a
// period of 8 or 32, so a bit read from the wrong place shows.
inline bool OneBitSet(int32_t x, int32_t y) { return (x * 7 + y * 3) % 5 < 2; }

// The colour pixel (x, y) must show, 0xRRGGBB.
inline uint32_t OneBitColour(const OneBitBmp& b, int32_t x, int32_t y) {
  return OneBitSet(x, y) ? b.colour1 : b.colour0;
}

// Black and white, inverted, two colours, narrow and odd widths, top-down, every header.
inline const std::vector<OneBitBmp>& OneBitBmps() {
  using H = OneBitBmp::Header;
  static const std::vector<OneBitBmp> kCases = {
      {"black then white", 127, 64, false, H::Info, 0x000000, 0xFFFFFF},
      {"white then black", 127, 64, false, H::Info, 0xFFFFFF, 0x000000},
      {"green and blue", 127, 64, false, H::Info, 0x00FF00, 0x0000FF},
      {"one column", 1, 9, false, H::Info, 0xC00020, 0x20C0FF},
      {"width 33", 33, 5, false, H::Info, 0x102030, 0xF0E0D0},
      {"top-down", 45, 7, true, H::Info, 0x00FF00, 0x0000FF},
      {"V4 header", 31, 6, false, H::V4, 0x808000, 0x008080},
      {"V5 header, top-down", 65, 3, true, H::V5, 0xFF00FF, 0x00FFFF},
      {"OS/2 core header", 20, 11, false, H::Os2Core, 0xFF8000, 0x4000C0},
      {"OS/2 2.x header", 12, 4, false, H::Os2Two, 0x123456, 0xABCDEF},
  };
  return kCases;
}

inline std::vector<uint8_t> OneBitBmpFile(const OneBitBmp& b) {
  std::vector<uint8_t> f;
  auto u16 = [&](uint32_t v) { f.push_back(static_cast<uint8_t>(v)), f.push_back(static_cast<uint8_t>(v >> 8)); };
  auto u32 = [&](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
  const bool core = b.header == OneBitBmp::Header::Os2Core;
  const uint32_t headerSize = core ? 12
                              : b.header == OneBitBmp::Header::Os2Two ? 64
                              : b.header == OneBitBmp::Header::V4     ? 108
                              : b.header == OneBitBmp::Header::V5     ? 124
                                                                      : 40;
  const uint32_t entry = core ? 3 : 4;
  const uint32_t stride = ((static_cast<uint32_t>(b.width) + 31) / 32) * 4;
  const uint32_t pixels = stride * static_cast<uint32_t>(b.height);
  const uint32_t offBits = 14 + headerSize + 2 * entry;
  f.push_back('B'), f.push_back('M');
  u32(offBits + pixels), u32(0), u32(offBits);
  u32(headerSize);
  if (core) {
    u16(static_cast<uint32_t>(b.width)), u16(static_cast<uint32_t>(b.height)), u16(1), u16(1);
  } else {
    u32(static_cast<uint32_t>(b.width));
    u32(static_cast<uint32_t>(b.topDown ? -b.height : b.height));
    u16(1), u16(1);
    u32(0), u32(pixels), u32(2835), u32(2835), u32(2), u32(0);
    while (f.size() < 14 + headerSize) f.push_back(0);  // masks, colour space and the rest: unused at 1 bit
  }
  for (uint32_t c : {b.colour0, b.colour1}) {
    f.push_back(static_cast<uint8_t>(c)), f.push_back(static_cast<uint8_t>(c >> 8)), f.push_back(static_cast<uint8_t>(c >> 16));
    if (!core) f.push_back(0);
  }
  for (int32_t r = 0; r < b.height; ++r) {
    const int32_t y = b.topDown ? r : b.height - 1 - r;  // file rows bottom-up unless top-down
    std::vector<uint8_t> row(stride, 0);
    for (int32_t x = 0; x < b.width; ++x)
      if (OneBitSet(x, y)) row[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
    f.insert(f.end(), row.begin(), row.end());
  }
  return f;
}

}  // namespace qmtest
