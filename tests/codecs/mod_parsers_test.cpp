/*
 * Pins the arithmetic and pixel helpers shared by the codecs with small tables of inputs and
 * worked results. The alpha tests pass a view over a byte vector, let the helper classify and
 * perhaps rewrite it in place, then compare the vector. In those calls the type argument carries
 * information both ways: -1 on entry declares the source opaque, and the detected type comes back
 * in it.
 */
#include "codecs/mod_parsers.h"

#include <gtest/gtest.h>

#include "support/mem_host.h"

using namespace codecs;

TEST(ModParsers, ByteAlignOnWordPadsRowsToFourBytes) {
  struct Case { uint8_t bits; int32_t width; int32_t bytes; };
  // Bits are rounded up to a multiple of 32 before becoming bytes: 33 pixels at 1 bit need 64
  // bits, so 8 bytes.
  for (const Case c : {Case{24, 1, 4}, Case{24, 3, 12}, Case{1, 33, 8}, Case{32, 5, 20}, Case{8, 0, 0}}) {
    EXPECT_EQ(ByteAlignOnWord(c.bits, c.width), c.bytes) << int(c.bits) << " x " << c.width;
  }
  // This row would need over 8 billion bytes, more than int32_t holds, so the result is empty
  // instead of wrapped.
  EXPECT_FALSE(ByteAlignOnWord(32, 0x7FFFFFFF).has_value());
}

TEST(ModParsers, SwapLongReversesBytes) {
  EXPECT_EQ(SwapLong(0x12345678), 0x78563412);
  EXPECT_EQ(SwapLong(0x000000FF), static_cast<int32_t>(0xFF000000u));
}

namespace {
// A one-row grid of the given B, G, R, A pixels.
struct Grid {
  std::vector<uint8_t> bytes;
  // The view points into `bytes`, so writes through it show up there and the Grid must outlive it.
  ByteView2D view() { return ByteView2D{bytes.data(), static_cast<int32_t>(bytes.size()), 1}; }
};
}  // namespace

TEST(ModParsers, ValidateAlphaChannelClassifies) {
  struct Case {
    const char* name;
    std::vector<uint8_t> pixels;
    int32_t entryType;
    int32_t type, kind;
    std::vector<uint8_t> premultiplied;  // the pixels after PreMultiply true
  };
  // Kind is 0 for opaque, 1 when alpha is just 0 or 255, and 2 when partial values occur. A colour
  // above its alpha cannot be premultiplied, so {0, 0, 10, 0} makes the grid straight (type 6),
  // while {10, 10, 10, 100} fits type 7 and stays unchanged.
  const std::vector<Case> cases = {
      {"all alpha 0 is an opaque bitmap", {1, 2, 3, 0, 4, 5, 6, 0}, 0, 1, 0, {1, 2, 3, 255, 4, 5, 6, 255}},
      {"all opaque", {1, 2, 3, 255}, 0, 1, 0, {1, 2, 3, 255}},
      {"white at alpha 128 is straight", {255, 255, 255, 128}, 0, 6, 2, {128, 128, 128, 128}},
      {"premultiplied simple", {0, 0, 0, 0, 9, 9, 9, 255}, 0, 7, 1, {0, 0, 0, 0, 9, 9, 9, 255}},
      {"premultiplied partial", {10, 10, 10, 100, 9, 9, 9, 255}, 0, 7, 2, {10, 10, 10, 100, 9, 9, 9, 255}},
      {"coloured transparent pixel then opaque", {0, 0, 10, 0, 7, 7, 7, 255}, 0, 6, 1, {0, 0, 0, 0, 7, 7, 7, 255}},
      {"known opaque source", {1, 2, 3, 77}, -1, 1, 0, {1, 2, 3, 255}},
  };
  for (const auto& c : cases) {
    Grid plain{c.pixels}, pre{c.pixels};
    // -9 is no valid kind, so a call that leaves it unset is noticed.
    int32_t kind = -9, type = c.entryType;
    ValidateAlphaChannel(plain.view(), false, kind, type);
    if (c.entryType != -1) {
      EXPECT_EQ(type, c.type) << c.name;
      EXPECT_EQ(plain.bytes, c.pixels) << c.name << ": PreMultiply false changes nothing";
    }
    // Both are reset because the first call may have written to them.
    kind = -9;
    type = c.entryType;
    ValidateAlphaChannel(pre.view(), true, kind, type);
    EXPECT_EQ(type, c.type) << c.name;
    EXPECT_EQ(kind, c.kind) << c.name;
    EXPECT_EQ(pre.bytes, c.premultiplied) << c.name;
  }
}

TEST(ModParsers, AnOpaqueBitmapGetsAlpha255OnEveryPixelWhateverTheWidth) {
  // Widths around the vector loop's 4 pixels, on rows of several grids.
  for (int32_t width : {1, 2, 3, 4, 5, 7, 8, 9, 13}) {
    const int32_t rows = 3;
    std::vector<uint8_t> bytes(static_cast<size_t>(width) * 4 * rows);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 37 + 11);
    std::vector<uint8_t> expect = bytes;
    // Alpha is the fourth byte of a pixel; the colour bytes must come through unchanged.
    for (size_t i = 3; i < expect.size(); i += 4) expect[i] = 255;
    int32_t kind = -9, type = -1;
    ValidateAlphaChannel(ByteView2D{bytes.data(), width * 4, rows}, true, kind, type);
    EXPECT_EQ(bytes, expect) << "width " << width;
  }
}

TEST(ModParsers, GrayScaleWeightsFallBackToNtsc) {
  const GrayWeights w = GetGrayScaleWeights(99);
  EXPECT_FLOAT_EQ(w.red, 0.299f);
  EXPECT_FLOAT_EQ(w.green, 0.587f);
  EXPECT_FLOAT_EQ(w.blue, 0.114f);
  // Weight set -1 takes the green channel alone as the grey value.
  EXPECT_FLOAT_EQ(GetGrayScaleWeights(-1).green, 1.0f);
}

TEST(ModParsers, FlattenTo24bppCompositesOverTheBackColour) {
  qmtest::MemHost host;
  ASSERT_TRUE(host.InitializeDIB(2, 1));
  uint8_t* p = host.BitsPointer();
  // Premultiplied B, G, R, A: half-transparent red, then a fully transparent pixel. Over white,
  // blue becomes 0 + 255 * 127 / 255 = 127 and red 128 + 127 = 255. Two pixels fill 6 bytes,
  // padded to the returned 8.
  const uint8_t pixels[8] = {0, 0, 128, 128, 0, 0, 0, 0};
  std::copy(pixels, pixels + 8, p);
  std::vector<uint8_t> out;
  EXPECT_EQ(FlattenTo24bpp(host, 0xFFFFFF, out, true), 8);
  EXPECT_EQ(out, (std::vector<uint8_t>{127, 127, 255, 255, 255, 255, 0, 0}));
  // The back colour keeps red in its low byte, so 0x0000FF is red and comes out as 0, 0, 255.
  EXPECT_EQ(FlattenTo24bpp(host, 0x0000FF, out, false), 8);
  EXPECT_EQ(out, (std::vector<uint8_t>{0, 0, 255, 255, 0, 0, 255, 255}));
}

TEST(ModParsers, FindColorIndexGivesIndexOrInsertionPoint) {
  const std::vector<int32_t> list = {0, 10, 20, 30};
  struct Case { int32_t value, index; bool notFound; };
  // The third argument is the last index in use. 25 lies between indices 2 and 3 and would go in
  // at 3; 35 goes one past the end, at 4.
  for (const Case c : {Case{20, 2, false}, Case{25, 3, true}, Case{5, 1, true}, Case{35, 4, true}}) {
    bool nf = false;
    EXPECT_EQ(FindColorIndex(list, c.value, 3, nf), c.index) << c.value;
    EXPECT_EQ(nf, c.notFound) << c.value;
  }
  bool nf = false;
  EXPECT_EQ(FindColorIndex({0}, 7, 0, nf), 1);
  EXPECT_TRUE(nf);
}
