/*
 * Saves pictures from memory as GIF, decodes the bytes again and compares pixels, palette,
 * transparent index and block layout with what the picture calls for. The cases follow the
 * writer's choice of palette: an exact one while the colours and a possible transparent entry fit
 * into 256, otherwise a reduced one. The adaptive flag carries the wanted kind of reduction in and
 * reports on return whether colours were reduced. The octree is also driven directly, with packed
 * colours in and a palette counted from entry 1 out.
 */
#include "codecs/gif_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "codecs/decode_limits.h"
#include "codecs/octree_palette.h"
#include "support/test_env.h"
#include "writer_test_util.h"

using codecs::cGIFwriter;
using qmtest::MemHost;
using wtest::BGRA;

namespace {

std::vector<uint8_t> Save(const MemHost& host, bool& adaptive, uint8_t tolerance = 128) {
  std::vector<uint8_t> out;
  EXPECT_TRUE(cGIFwriter().SaveAsGIF(host, "", out, adaptive, tolerance));
  return out;
}

// Colour of a decoded pixel as R | G << 8 | B << 16, or -1 when transparent.
int32_t ColourAt(const wtest::DecodedGif& g, int32_t x, int32_t y) {
  const int32_t i = g.indices[static_cast<size_t>(y) * g.width + x];
  if (i == g.transparent) return -1;
  return g.palette[i * 3] | (g.palette[i * 3 + 1] << 8) | (g.palette[i * 3 + 2] << 16);
}

}  // namespace

TEST(GifWriterTest, OnePixelIs41Bytes) {
  MemHost host;
  wtest::Fill(host, 1, 1, [](int, int) { return BGRA(0x30, 0x20, 0x10, 255); });
  bool adaptive = true;
  const auto file = Save(host, adaptive);
  // Thirteen bytes of header, a four-entry palette of which one is used, the ten-byte image
  // descriptor, then the data. 0x44, 1 read from the lowest bit in 3-bit codes gives 4 (clear), 0
  // (the pixel), 5 (end).
  const std::vector<uint8_t> expected = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 1, 0, 1, 0, 0x81, 0, 0, 0x10, 0x20,
                                         0x30, 0,    0,    0,    0,    0,    0, 0, 0, 0, 0x2C, 0, 0, 0, 0,    1,
                                         0,    1,    0,    0,    2,    2,    0x44, 1, 0, 0x3B};
  EXPECT_EQ(file, expected);
  EXPECT_FALSE(adaptive);
}

TEST(GifWriterTest, ExactPaletteKeepsEveryColour) {
  MemHost host;
  wtest::Fill(host, 16, 16, [](int x, int y) { return BGRA(uint8_t(x * 16), uint8_t(y * 16), uint8_t(x ^ y), 255); });
  bool adaptive = true;
  const auto file = Save(host, adaptive);
  EXPECT_FALSE(adaptive);
  // 0x80 announces a global palette and the low three bits, 7, give its size: 2^(7+1) = 256
  // entries, filled exactly by this picture.
  EXPECT_EQ(file[10], 0x87);
  wtest::DecodedGif g;
  ASSERT_TRUE(wtest::DecodeGif(file, g));
  EXPECT_EQ(g.transparent, -1);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) EXPECT_EQ(ColourAt(g, x, y), (x ^ y) | (y * 16 << 8) | (x * 16 << 16));
}

TEST(GifWriterTest, KeyColourTransparency) {
  MemHost host;
  wtest::Fill(host, 8, 8, [](int x, int y) { return (x + y) % 3 == 0 ? BGRA(0, 0, 0, 0) : BGRA(uint8_t(x), 5, uint8_t(y), 255); });
  bool adaptive = true;
  const auto file = Save(host, adaptive);
  wtest::DecodedGif g;
  ASSERT_TRUE(wtest::DecodeGif(file, g));
  // 64 colours of which a third transparent: count = opaque colours + 1, index count - 1.
  std::set<int32_t> colours;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if ((x + y) % 3) colours.insert(y | (5 << 8) | (x << 16));
  // 21 of the 64 pixels are clear and the other 43 differ from each other, so colours take entries
  // 0 to 42 and the transparent index is 43.
  EXPECT_EQ(g.transparent, static_cast<int32_t>(colours.size()));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(ColourAt(g, x, y), (x + y) % 3 == 0 ? -1 : (y | (5 << 8) | (x << 16)));
}

TEST(GifWriterTest, OpaquenessTolerance) {
  MemHost host;
  wtest::Fill(host, 2, 1, [](int x, int) { return x ? BGRA(100, 100, 100, 200) : BGRA(50, 50, 50, 199); });
  bool adaptive = true;
  wtest::DecodedGif g;
  ASSERT_TRUE(wtest::DecodeGif(Save(host, adaptive, 200), g));
  EXPECT_EQ(ColourAt(g, 0, 0), -1);
  // Alpha equal to the tolerance still counts as opaque. The premultiplied 100 is divided out
  // again: 100 * 255 / 200 = 127.5, cut to 127.
  EXPECT_EQ(ColourAt(g, 1, 0), 127 | (127 << 8) | (127 << 16));
  ASSERT_TRUE(wtest::DecodeGif(Save(host, adaptive, 0), g));
  EXPECT_EQ(ColourAt(g, 0, 0), 64 | (64 << 8) | (64 << 16));
}

TEST(GifWriterTest, ReducedPalettesDecodeToTheirColours) {
  MemHost host;
  // 300 x 300 of many colours: the octree runs, the LZW table fills and clears.
  wtest::Fill(host, 300, 300, [](int x, int y) { return BGRA(uint8_t(x), uint8_t(y), uint8_t((x * 7 + y * 3) & 255), 255); });
  for (bool adaptiveIn : {true, false}) {
    bool adaptive = adaptiveIn;
    const auto file = Save(host, adaptive);
    EXPECT_TRUE(adaptive);
    wtest::DecodedGif g;
    ASSERT_TRUE(wtest::DecodeGif(file, g));
    EXPECT_EQ(g.width, 300);
    if (!adaptiveIn) {
      // The fixed palette: the cube and the greys.
      EXPECT_EQ(std::vector<uint8_t>(g.palette.begin(), g.palette.begin() + 6), (std::vector<uint8_t>{0, 0, 0, 0, 0, 51}));
      // Steps of 51 give six levels per channel and 216 cube entries; 31 greys follow, so entry
      // 246 is the last.
      EXPECT_EQ(g.palette[246 * 3], 248);
    }
    // Every pixel lies near its colour.
    double error = 0;
    for (int y = 0; y < 300; y += 7)
      for (int x = 0; x < 300; x += 7) {
        const int32_t c = ColourAt(g, x, y);
        const int dr = (c & 255) - ((x * 7 + y * 3) & 255), dg = ((c >> 8) & 255) - (y & 255), db = ((c >> 16) & 255) - (x & 255);
        error += std::sqrt(double(dr * dr + dg * dg + db * db));
      }
    // Steps of 7 over 300 give 43 samples each way, hence the divisor. The fixed palette gets the
    // looser bound.
    EXPECT_LT(error / (43 * 43), adaptiveIn ? 30.0 : 45.0);
  }
}

TEST(GifWriterTest, LzwTableClearsAndDecodesExactly) {
  MemHost host;
  // 200 colours in a pattern with few repeats: the code table fills and clears many times.
  wtest::Fill(host, 300, 300, [](int x, int y) { const int v = (x * 13 + y * 7 + x * y) % 200; return BGRA(uint8_t(v), uint8_t(v * 3), 9, 255); });
  bool adaptive = true;
  const auto file = Save(host, adaptive);
  EXPECT_FALSE(adaptive);
  wtest::DecodedGif g;
  ASSERT_TRUE(wtest::DecodeGif(file, g));
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 300; ++x) {
      const int v = (x * 13 + y * 7 + x * y) % 200;
      ASSERT_EQ(ColourAt(g, x, y), 9 | (uint8_t(v * 3) << 8) | (v << 16)) << x << "," << y;
    }
}

TEST(GifWriterTest, TwoHundredFiftySixColoursWithTransparencyAreReduced) {
  MemHost host;
  // Rows 0 to 15 hold 256 opaque colours and row 16 is clear: 257 entries wanted, one more than a
  // GIF palette has.
  wtest::Fill(host, 16, 17, [](int x, int y) { return y == 16 ? BGRA(0, 0, 0, 0) : BGRA(uint8_t(x * 16), uint8_t(y * 16), 0, 255); });
  bool adaptive = true;
  const auto file = Save(host, adaptive);
  EXPECT_TRUE(adaptive);
  wtest::DecodedGif g;
  ASSERT_TRUE(wtest::DecodeGif(file, g));
  EXPECT_EQ(ColourAt(g, 3, 16), -1);
  // Pixel (0, 0) is opaque black, the same colour bytes as the clear row, and must not become
  // transparent.
  for (int x = 0; x < 16; ++x) EXPECT_NE(ColourAt(g, x, 0), -1);
}

TEST(GifWriterTest, FullyTransparentPictureHasAValidTransparentIndex) {
  MemHost host;
  host.InitializeDIB(5, 3);
  bool adaptive = true;
  const auto file = Save(host, adaptive);
  wtest::DecodedGif g;
  ASSERT_TRUE(wtest::DecodeGif(file, g));
  EXPECT_EQ(g.transparent, 0);
  for (const uint8_t i : g.indices) EXPECT_EQ(i, 0);
}

TEST(GifWriterTest, LastSubBlockLengthAndTerminator) {
  MemHost host;
  wtest::Fill(host, 64, 64, [](int x, int y) { return BGRA(uint8_t((x * y) % 7 * 30), 0, 0, 255); });
  bool adaptive = true;
  const auto file = Save(host, adaptive);
  // Walk the sub-blocks after the descriptor and minimum code size.
  size_t p = 13 + 3 * 8 + 10 + 1;
  // Seven colours round up to a palette of 8, so the descriptor starts at 13 + 24 = 37 and the
  // sub-blocks at 48; this catches a wrong start before the walk.
  ASSERT_EQ(file[p - 11], 0x2C);
  while (file[p] != 0) p += 1 + file[p];
  // The walk hops by each block's length byte and stops at the zero terminator, which the trailer
  // must follow directly; a wrong last length would land elsewhere.
  EXPECT_EQ(p + 2, file.size());
  EXPECT_EQ(file.back(), 0x3B);
}

TEST(GifWriterTest, FileMode) {
  const auto dir = qmtest::MakeTempDir("gif");
  MemHost host;
  wtest::Fill(host, 9, 9, [](int x, int) { return BGRA(uint8_t(x), 0, 0, 255); });
  bool adaptive = true;
  std::vector<uint8_t> unused;
  ASSERT_TRUE(cGIFwriter().SaveAsGIF(host, (dir / "a.gif").string(), unused, adaptive, 128));
  EXPECT_EQ(wtest::ReadFile(dir / "a.gif"), Save(host, adaptive));
  EXPECT_FALSE(cGIFwriter().SaveAsGIF(host, (dir / "x" / "a.gif").string(), unused, adaptive, 128));
}

TEST(OctreeTest, SplitsAndAverages) {
  codecs::OctreePalette octree;
  std::vector<int32_t> palette;
  int32_t count = 0;
  // Red 128 and 129 fall on either side of the first split.
  ASSERT_TRUE(octree.BuildOctreePalette({128, 129, -1}, false, 6, palette, count));
  EXPECT_EQ(count, 2);
  // (0,0,0) and (4,4,4) share a leaf at depth 6; (5,5,5) does not.
  ASSERT_TRUE(octree.BuildOctreePalette({0, 0x040404}, false, 6, palette, count));
  EXPECT_EQ(count, 1);
  // Entries count from 1. The leaf's colour is the mean of its pixels: (0 + 4) / 2 = 2 in each
  // channel.
  EXPECT_EQ(palette[1], 0x020202);
  ASSERT_TRUE(octree.BuildOctreePalette({0, 0x050505}, true, 6, palette, count));
  // The flag asks for a transparent entry, counted on top of the two colours.
  EXPECT_EQ(count, 3);

  std::vector<int32_t> many;
  // The factors are odd, so 256 successive values of i give 256 distinct colours before the
  // sequence repeats; with the transparent entry that is one too many.
  for (int i = 0; i < 300; ++i) many.push_back(((i * 37) & 255) | ((i * 11 & 255) << 8) | ((i * 5 & 255) << 16));
  ASSERT_TRUE(octree.BuildOctreePalette(many, false, 6, palette, count));
  EXPECT_LE(count, 256);
  ASSERT_TRUE(octree.BuildOctreePalette(many, true, 6, palette, count));
  EXPECT_LE(count, 256);
  EXPECT_EQ(palette[count], 0);
}

// The colour sums of a leaf hold every pixel the decode ceiling admits: a picture of that
// size, white but for a dark strip of more colours than a palette holds, keeps its white.
TEST(OctreeTest, SumsHoldTheLargestDecodablePicture) {
  const int64_t pixels = codecs::DecodeCeilingPixels();
  std::vector<int32_t> matrix(static_cast<size_t>(pixels), 0xFFFFFF);
  // Red and green alone tell the 4096 values of i apart (128 x 32). No channel exceeds 127, so the
  // strip and the white part at the first split.
  for (int32_t i = 0; i < 4096; ++i) matrix[static_cast<size_t>(i)] = (i & 127) | ((i >> 7 & 127) << 8) | (i % 90 << 16);
  codecs::OctreePalette octree;
  std::vector<int32_t> palette;
  int32_t count = 0;
  ASSERT_TRUE(octree.BuildOctreePalette(matrix, false, 6, palette, count));
  EXPECT_LE(count, 256);
  EXPECT_NE(std::find(palette.begin() + 1, palette.begin() + count + 1, 0xFFFFFF), palette.begin() + count + 1)
      << "no white entry among " << count;
}

// The whole writer on a 4000 x 3000 white page with a strip of photograph: white stays white.
TEST(GifWriterTest, ALargeWhitePageStaysWhite) {
  MemHost host;
  // About 11.6 million white pixels sum to nearly 3 thousand million per channel, beyond a signed
  // 32-bit integer.
  wtest::Fill(host, 4000, 3000, [](int x, int y) {
    if (y >= 100) return BGRA(255, 255, 255, 255);
    return BGRA(uint8_t(x * 3), uint8_t(y * 2), uint8_t((x + y) & 255), 255);
  });
  bool adaptive = true;
  const auto file = Save(host, adaptive);
  EXPECT_TRUE(adaptive);
  wtest::DecodedGif g;
  ASSERT_TRUE(wtest::DecodeGif(file, g));
  for (const auto& [x, y] : {std::pair{0, 100}, {3999, 2999}, {2000, 1500}})
    EXPECT_EQ(ColourAt(g, x, y), 0xFFFFFF) << x << "," << y;
}

TEST(GifWriterTest, NearestMatchIsTheLowestOfTheClosestEntries) {
  MemHost host;
  uint32_t seed = 7;
  wtest::Fill(host, 128, 128, [&](int, int) {
    // The values depend on the order in which Fill asks for pixels, so the check below reads them
    // back from the host instead of computing them again.
    seed = seed * 1664525u + 1013904223u;
    return BGRA(uint8_t(seed >> 24), uint8_t(seed >> 16), uint8_t(seed >> 8), 255);
  });
  bool adaptive = false;  // the fixed palette, with many ties between its entries
  wtest::DecodedGif g;
  ASSERT_TRUE(wtest::DecodeGif(Save(host, adaptive), g));
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      const uint8_t* p = host.Pixel(x, y);
      int best = 0, bestD = INT32_MAX;
      for (int i = 0; i < 247; ++i) {
        const int dr = g.palette[i * 3] - p[2], dg = g.palette[i * 3 + 1] - p[1], db = g.palette[i * 3 + 2] - p[0];
        const int d = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the first of equally close entries, which is the rule the
        // writer must follow.
        if (d < bestD) bestD = d, best = i;
      }
      ASSERT_EQ(g.indices[y * 128 + x], best) << x << "," << y;
    }
}
