// The GIF writer's fast steps against their plain forms, byte for byte: the nearest palette
// entry, the octree, the LZW coder and the whole writer on pictures of every kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "codecs/gif_lzw_encoder.h"
#include "codecs/gif_nearest.h"
#include "codecs/gif_writer.h"
#include "codecs/octree_palette.h"
#include "codecs/writer_alpha.h"
#include "writer_test_util.h"

using qmtest::MemHost;
using wtest::BGRA;

namespace {

int32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return static_cast<int32_t>(r | g << 8 | b << 16); }

std::vector<int32_t> HalftoneEntries() {
  std::vector<int32_t> v;
  for (int r = 0; r < 256; r += 51)
    for (int g = 0; g < 256; g += 51)
      for (int b = 0; b < 256; b += 51) v.push_back(Rgb(r, g, b));
  for (int grey = 8; grey <= 248; grey += 8) v.push_back(Rgb(grey, grey, grey));
  return v;
}

// Palettes with many ties (the fixed one, equal entries), one or two entries, clusters and
// the cube's corners.
std::vector<std::vector<int32_t>> Palettes() {
  std::mt19937 rng(11);
  std::vector<std::vector<int32_t>> p;
  p.push_back(HalftoneEntries());
  p.push_back({Rgb(10, 20, 30)});
  p.push_back({Rgb(0, 0, 0), Rgb(255, 255, 255)});
  p.push_back({Rgb(100, 100, 100), Rgb(100, 100, 100), Rgb(101, 100, 100), Rgb(99, 100, 100)});
  std::vector<int32_t> random, cluster, corners;
  for (int i = 0; i < 256; ++i) random.push_back(static_cast<int32_t>(rng() & 0xFFFFFF));
  for (int i = 0; i < 200; ++i) cluster.push_back(Rgb(120 + rng() % 9, 60 + rng() % 5, 200 + rng() % 7));
  for (int i = 0; i < 8; ++i) corners.push_back(Rgb(i & 1 ? 255 : 0, i & 2 ? 255 : 0, i & 4 ? 255 : 0));
  p.push_back(random);
  p.push_back(cluster);
  p.push_back(corners);
  return p;
}

}  // namespace

// Colours all over the cube, on every cell border and at its corners.
TEST(GifNearestEntry, FastEqualsPlain) {
  std::mt19937 rng(3);
  std::vector<int32_t> colours;
  for (int i = 0; i < 15000; ++i) colours.push_back(static_cast<int32_t>(rng() & 0xFFFFFF));
  for (int r = 0; r < 256; r += 15)
    for (int g = 0; g < 256; g += 15)
      for (int b = 0; b < 256; b += 3) colours.push_back(Rgb(r, g, b));
  for (int v : {0, 3, 4, 15, 16, 63, 64, 127, 128, 129, 191, 192, 251, 252, 255})
    for (int w : {0, 4, 128, 255}) colours.push_back(Rgb(v, w, v)), colours.push_back(Rgb(w, v, 255 - v));
  // The same colours as opaque B, G, R, A pixels.
  std::vector<uint32_t> pixels;
  for (const int32_t c : colours) pixels.push_back(0xFF000000u | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF));
  for (const std::vector<int32_t>& palette : Palettes()) {
    using Form = codecs::NearestPaletteEntry::Form;
    const int32_t n = static_cast<int32_t>(palette.size());
    codecs::NearestPaletteEntry plain(palette.data(), n, Form::kPlain);
    std::vector<uint8_t> expected(colours.size());
    for (size_t i = 0; i < colours.size(); ++i) expected[i] = plain.Find(colours[i]);
    for (const Form form : {Form::kSse2, Form::kBest}) {
      codecs::NearestPaletteEntry one(palette.data(), n, form), row(palette.data(), n, form), pix(palette.data(), n, form);
      std::vector<uint8_t> rowed(colours.size()), pixeled(colours.size()), again(colours.size());
      row.FindRow(colours.data(), static_cast<int32_t>(colours.size()), 0, rowed.data());
      ASSERT_TRUE(pix.FindPixels(pixels.data(), static_cast<int32_t>(pixels.size()), pixeled.data()));
      // Again once every cell is built: blocks of pixels then take the whole-block form.
      ASSERT_TRUE(pix.FindPixels(pixels.data(), static_cast<int32_t>(pixels.size()), again.data()));
      for (size_t i = 0; i < colours.size(); ++i) {
        ASSERT_EQ(again[i], expected[i]) << std::hex << colours[i] << " of " << n << " form " << int(form) << ", built";
        ASSERT_EQ(one.Find(colours[i]), expected[i]) << std::hex << colours[i] << " of " << n << " form " << int(form);
        ASSERT_EQ(rowed[i], expected[i]) << std::hex << colours[i] << " of " << n << " form " << int(form);
        ASSERT_EQ(pixeled[i], expected[i]) << std::hex << colours[i] << " of " << n << " form " << int(form);
      }
    }
  }
}

// A row of pixels is opaque only when every pixel is: one pixel that is not, in a block of
// eight or in the tail, at either end, clear or nearly opaque, and in every form.
TEST(GifNearestEntry, FindPixelsTellsWhetherTheRowIsOpaque) {
  using Form = codecs::NearestPaletteEntry::Form;
  const std::vector<int32_t> palette = HalftoneEntries();
  for (const Form form : {Form::kPlain, Form::kSse2, Form::kBest})
    for (const int32_t n : {1, 7, 8, 9, 16, 21})
      for (int32_t at = -1; at < n; ++at)
        for (const uint32_t alpha : {0u, 254u}) {
          std::vector<uint32_t> pixels;
          for (int32_t x = 0; x < n; ++x) pixels.push_back(0xFF000000u | static_cast<uint32_t>(x * 0x0A0B0C));
          if (at >= 0) pixels[at] = (pixels[at] & 0xFFFFFFu) | alpha << 24;
          codecs::NearestPaletteEntry nearest(palette.data(), static_cast<int32_t>(palette.size()), form);
          std::vector<uint8_t> out(pixels.size());
          for (int pass = 0; pass < 2; ++pass)  // the cells unbuilt, then built
            EXPECT_EQ(nearest.FindPixels(pixels.data(), n, out.data()), at < 0)
                << "form " << int(form) << ", " << n << " pixels, alpha " << alpha << " at " << at;
        }
}

TEST(GifNearestEntry, LowestIndexOfTheNearest) {
  const std::vector<int32_t> palette = {Rgb(10, 0, 0), Rgb(0, 0, 0), Rgb(20, 0, 0), Rgb(10, 0, 0)};
  using Form = codecs::NearestPaletteEntry::Form;
  for (const Form form : {Form::kPlain, Form::kSse2, Form::kBest}) {
    codecs::NearestPaletteEntry nearest(palette.data(), 4, form);
    EXPECT_EQ(nearest.Find(Rgb(10, 1, 0)), 0);  // entries 0 and 3 are equal
    EXPECT_EQ(nearest.Find(Rgb(5, 0, 0)), 0);   // halfway between 0 and 1: the lower index
    EXPECT_EQ(nearest.Find(Rgb(15, 0, 0)), 0);
    EXPECT_EQ(nearest.Find(Rgb(16, 0, 0)), 2);
    EXPECT_EQ(nearest.Find(Rgb(4, 0, 0)), 1);
  }
}

namespace {

std::vector<uint8_t> Lzw(const std::vector<uint8_t>& indices, int32_t bits, bool fast, size_t chunk) {
  codecs::GifLzwEncoder lzw(bits, fast);
  for (size_t at = 0; at < indices.size(); at += chunk)
    lzw.AddIndices(indices.data() + at, static_cast<int32_t>(std::min(chunk, indices.size() - at)));
  std::vector<uint8_t> out;
  lzw.Finish(out);
  return out;
}

}  // namespace

// Index streams that fill and clear the table many times, runs of index 0 (whose string
// after code 0 ends probes early in the plain hash), single pixels and rows of any length.
TEST(GifLzwEncoder, FastEqualsPlain) {
  std::mt19937 rng(9);
  struct Stream {
    int32_t bits;
    std::function<uint8_t(size_t)> index;
    size_t length;
  };
  const std::vector<Stream> streams = {
      {2, [](size_t) { return uint8_t{0}; }, 1},
      {2, [](size_t i) { return uint8_t(i % 3 == 0); }, 7},
      {8, [&](size_t) { return uint8_t(rng()); }, 300000},
      {8, [&](size_t i) { return uint8_t(rng() % 3 == 0 ? 0 : (i / 7) & 255); }, 400000},
      {4, [&](size_t) { return uint8_t(rng() % 16); }, 200000},
      {8, [](size_t i) { return uint8_t((i / 5000) % 2 ? 0 : i % 200); }, 250000},
      {3, [](size_t i) { return uint8_t(i % 97 < 60 ? 0 : (i * 7) % 8); }, 500000},
      {8, [](size_t) { return uint8_t{255}; }, 1000000},
  };
  for (size_t s = 0; s < streams.size(); ++s) {
    std::vector<uint8_t> indices(streams[s].length);
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = streams[s].index(i);
    const std::vector<uint8_t> plain = Lzw(indices, streams[s].bits, false, indices.size());
    for (size_t chunk : {size_t{1}, size_t{13}, size_t{1920}, indices.size()})
      ASSERT_EQ(Lzw(indices, streams[s].bits, true, chunk), plain) << "stream " << s << " rows of " << chunk;
  }
}

// A block of 3839 indices whose pairs of neighbours, the last with the first included,
// are all different and never two zeros: repeated, each copy codes every index on its own
// and is exactly one period between clears, which starts on the block's first index.
std::vector<uint8_t> PeriodBlock(std::mt19937& rng) {
  std::vector<uint8_t> block{static_cast<uint8_t>(1 + rng() % 255)};
  std::vector<bool> used(65536);
  const auto pair = [](uint8_t a, uint8_t b) { return a << 8 | b; };
  while (block.size() < 3839) {
    const uint8_t next = static_cast<uint8_t>(rng());
    const bool last = block.size() == 3838;
    if (used[pair(block.back(), next)] || (block.back() == 0 && next == 0)) continue;
    if (last && (next == 0 || used[pair(next, block[0])] || pair(block.back(), next) == pair(next, block[0]))) continue;
    used[pair(block.back(), next)] = true;
    block.push_back(next);
  }
  return block;
}

// More clears than the fast table has stamps (4095): the stamps start again at 1 within
// the 12 bits they have. Random indices run past that; so do the periods of one block, then
// 4094 of another, then the first again: the first block's strings, left in the table
// under stamp 1, must not be found once the stamps start again.
TEST(GifLzwEncoder, FastEqualsPlainOverThousandsOfClears) {
  std::mt19937 rng(17);
  std::vector<uint8_t> random(26'000'000);
  for (uint8_t& v : random) v = static_cast<uint8_t>(rng());
  const std::vector<uint8_t> first = PeriodBlock(rng), other = PeriodBlock(rng);
  std::vector<uint8_t> periods = first;
  for (int k = 0; k < 4094; ++k) periods.insert(periods.end(), other.begin(), other.end());
  for (int k = 0; k < 2; ++k) periods.insert(periods.end(), first.begin(), first.end());
  for (const std::vector<uint8_t>* indices : {&random, &periods}) {
    const std::vector<uint8_t> plain = Lzw(*indices, 8, false, indices->size());
    ASSERT_EQ(Lzw(*indices, 8, true, 65536), plain) << (indices == &random ? "random" : "periods");
  }
}

// The octree's palette, fast and plain, on colours that merge at every level, with
// transparent values between them, at every depth.
TEST(OctreeFastPath, FastEqualsPlain) {
  std::mt19937 rng(21);
  std::vector<std::vector<int32_t>> matrices;
  std::vector<int32_t> noise, gradient, few, holes;
  for (int i = 0; i < 200000; ++i) noise.push_back(static_cast<int32_t>(rng() & 0xFFFFFF));
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) gradient.push_back(Rgb(x * 255 / 399, y * 255 / 299, (x + y) % 256));
  for (int i = 0; i < 50000; ++i) few.push_back(Rgb(rng() % 3 * 100, 7, rng() % 2 * 250));
  for (int i = 0; i < 150000; ++i) holes.push_back(rng() % 4 == 0 ? -1 : Rgb(128 + rng() % 2, rng() % 256, 64 + i % 129));
  matrices = {noise, gradient, few, holes, {-1, -1}, {0xFFFFFF}};
  for (size_t m = 0; m < matrices.size(); ++m)
    for (const bool transparency : {false, true})
      for (const uint8_t depth : {uint8_t{0}, uint8_t{1}, uint8_t{3}, uint8_t{6}, uint8_t{7}}) {
        std::vector<int32_t> a, b;
        int32_t na = 0, nb = 0;
        const bool okA = codecs::OctreePalette(true).BuildOctreePalette(matrices[m], transparency, depth, a, na);
        const bool okB = codecs::OctreePalette(false).BuildOctreePalette(matrices[m], transparency, depth, b, nb);
        ASSERT_EQ(okA, okB);
        ASSERT_EQ(na, nb) << "matrix " << m << " depth " << int(depth);
        ASSERT_EQ(a, b) << "matrix " << m << " depth " << int(depth);
        // Opaque pixels as the picture holds them (B, G, R, A) give the same tree, added
        // in rows of any length.
        std::vector<uint32_t> pixels;
        for (const int32_t v : matrices[m])
          if (v != -1) pixels.push_back(0xFF000000u | (v & 0xFF) << 16 | (v & 0xFF00) | (v >> 16 & 0xFF));
        std::vector<int32_t> opaque;
        for (const int32_t v : matrices[m])
          if (v != -1) opaque.push_back(v);
        for (const bool fast : {true, false}) {
          codecs::OctreePalette viaPixels(fast);
          viaPixels.Begin(transparency, depth);
          for (size_t at = 0; at < pixels.size(); at += 777) {
            const size_t n = std::min<size_t>(777, pixels.size() - at);
            ASSERT_EQ(viaPixels.AddPixels(pixels.data() + at, n), n);
          }
          std::vector<int32_t> c, d;
          int32_t nc = 0, nd = 0;
          ASSERT_EQ(viaPixels.Finish(c, nc), codecs::OctreePalette(false).BuildOctreePalette(opaque, transparency, depth, d, nd));
          ASSERT_EQ(c, d) << "matrix " << m << " depth " << int(depth) << " fast " << fast;
        }
      }
}

// More pixels than a leaf's 32-bit partial sums of bright colours hold (2^24 and more):
// the fast tree's averages stay those of the plain one, in rows and as one long run.
TEST(OctreeFastPath, SumsOfMoreThanSixteenMillionPixels) {
  std::vector<int32_t> row(1 << 20);
  for (size_t i = 0; i < row.size(); ++i) row[i] = i % 2 ? Rgb(255, 254, 253) : Rgb(250, 255, 251 + i % 3);
  const std::vector<int32_t> run(row.size(), Rgb(255, 255, 255));
  for (const std::vector<int32_t>* values : {static_cast<const std::vector<int32_t>*>(&row), &run}) {
    std::vector<int32_t> palettes[2];
    int32_t counts[2] = {};
    for (const bool fast : {false, true}) {
      codecs::OctreePalette tree(fast);
      tree.Begin(false, 6);
      for (int k = 0; k < 17; ++k) tree.AddColours(values->data(), values->size());
      tree.AddColours(values->data(), 12345);
      ASSERT_TRUE(tree.Finish(palettes[fast], counts[fast]));
    }
    EXPECT_EQ(counts[1], counts[0]);
    EXPECT_EQ(palettes[1], palettes[0]);
  }
  // One call of more values than that.
  std::vector<int32_t> many(size_t{17} << 20);
  for (size_t i = 0; i < many.size(); ++i) many[i] = i % 2 ? Rgb(255, 255, 255) : Rgb(253, 255, 254);
  std::vector<int32_t> a, b;
  int32_t na = 0, nb = 0;
  ASSERT_TRUE(codecs::OctreePalette(true).BuildOctreePalette(many, false, 6, a, na));
  ASSERT_TRUE(codecs::OctreePalette(false).BuildOctreePalette(many, false, 6, b, nb));
  EXPECT_EQ(a, b);
}

// AddPixels takes the pixels up to the first that is not opaque and says how many; the
// tree is then the one of those pixels alone.
TEST(GifOctreeFastPaths, AddPixelsStopsBeforeTheFirstPixelNotOpaque) {
  std::mt19937 rng(5);
  std::vector<uint32_t> pixels;
  for (int i = 0; i < 3000; ++i) pixels.push_back(0xFF000000u | (rng() & 0xFFFFFF));
  for (const bool fast : {true, false})
    for (const size_t at : {size_t{0}, size_t{1}, size_t{255}, size_t{1999}, size_t{2999}})
      for (const uint32_t alpha : {0u, 128u, 254u}) {
        std::vector<uint32_t> row = pixels;
        row[at] = (row[at] & 0xFFFFFFu) | alpha << 24;
        codecs::OctreePalette whole(fast), prefix(fast);
        whole.Begin(false, 6);
        prefix.Begin(false, 6);
        ASSERT_EQ(whole.AddPixels(row.data(), row.size()), at) << "fast " << fast << " at " << at;
        ASSERT_EQ(prefix.AddPixels(row.data(), at), at);
        std::vector<int32_t> a, b;
        int32_t na = 0, nb = 0;
        ASSERT_EQ(whole.Finish(a, na), prefix.Finish(b, nb));
        ASSERT_EQ(a, b) << "fast " << fast << " at " << at << " alpha " << alpha;
      }
}

namespace {

struct Picture {
  const char* name;
  int32_t width, height;
  std::function<uint32_t(int, int)> pixel;  // B, G, R, A for wtest::Fill
};

std::vector<Picture> Pictures() {
  auto noise = [](int x, int y) {
    uint32_t s = static_cast<uint32_t>(x * 7919 + y * 104729) * 2654435761u;
    s ^= s >> 15;
    return s;
  };
  return {
      {"one pixel", 1, 1, [](int, int) { return BGRA(1, 2, 3, 255); }},
      {"one clear pixel", 1, 1, [](int, int) { return BGRA(0, 0, 0, 0); }},
      {"odd, few colours", 7, 13, [](int x, int y) { return BGRA(uint8_t(x * 30), 0, uint8_t(y % 3 * 80), 255); }},
      {"gradient, odd size", 413, 297,
       [](int x, int y) { return BGRA(uint8_t(x * 255 / 412), uint8_t(y * 255 / 296), uint8_t((x ^ y) & 255), 255); }},
      {"noise", 333, 211,
       [=](int x, int y) { const uint32_t s = noise(x, y); return BGRA(uint8_t(s), uint8_t(s >> 8), uint8_t(s >> 16), 255); }},
      {"key colour holes", 301, 157,
       [=](int x, int y) {
         if ((x / 9 + y / 5) % 4 == 0) return BGRA(0, 0, 0, 0);
         const uint32_t s = noise(x, y);
         return BGRA(uint8_t(x), uint8_t(s % 40 + y), uint8_t(s >> 24), 255);
       }},
      {"partial alpha", 129, 65,
       [](int x, int y) {
         const uint8_t a = uint8_t(x * 2);
         return BGRA(uint8_t(y * a / 255), uint8_t(a / 2), uint8_t(x * a / 255 / 2), a);
       }},
      {"256 colours", 16, 16, [](int x, int y) { return BGRA(uint8_t(x * 16), uint8_t(y * 16), 5, 255); }},
      {"256 colours and a hole", 16, 17,
       [](int x, int y) { return y == 16 ? BGRA(0, 0, 0, 0) : BGRA(uint8_t(x * 16), uint8_t(y * 16), 5, 255); }},
      {"index 0 runs", 640, 120,
       [=](int x, int y) {
         const uint32_t s = noise(x, y);
         return (x / 3 + y) % 5 ? BGRA(0, 0, 0, 255) : BGRA(uint8_t(s), uint8_t(s >> 8), uint8_t(s >> 16), 255);
       }},
      {"all clear", 31, 9, [](int, int) { return BGRA(0, 0, 0, 0); }},
      // Transparency met only late on the octree's pass (which starts at the bottom row):
      // after more than 255 leaves, and after fewer.
      {"noise, one clear pixel at the top", 200, 150,
       [=](int x, int y) {
         const uint32_t s = noise(x, y);
         return x == 7 && y == 0 ? BGRA(0, 0, 0, 0) : BGRA(uint8_t(s), uint8_t(s >> 8), uint8_t(s >> 16), 255);
       }},
      // Many colours and, in a few rows, one pixel that is not opaque, in the middle or in
      // the last few pixels of the row: the fast steps take such a row up to that pixel.
      {"noise, single pixels not opaque inside rows", 203, 61,
       [=](int x, int y) {
         const uint32_t s = noise(x, y);
         if (y == 50 && x == 101) return BGRA(0, 0, 0, 0);
         if (y == 30 && x == 201) return BGRA(40, 30, 20, 90);
         if (y == 10 && x == 200) return BGRA(uint8_t(s % 250), 3, 3, 254);
         return BGRA(uint8_t(s), uint8_t(s >> 8), uint8_t(s >> 16), 255);
       }},
      {"300 near colours below, many above a clear row", 300, 40,
       [=](int x, int y) {
         const uint32_t s = noise(x, y);
         if (y == 20) return BGRA(0, 0, 0, x % 2 ? 0 : 90);
         if (y > 20) return BGRA(uint8_t(x / 16), uint8_t(x / 4 % 4), uint8_t(x % 4), 255);
         return BGRA(uint8_t(s), uint8_t(s >> 8), uint8_t(s >> 16), 255);
       }},
  };
}

}  // namespace

// The whole writer, fast against plain, with the octree, the fixed palette and tolerances.
TEST(GifWriterFastPaths, FastEqualsPlainOnEveryKindOfPicture) {
  for (const Picture& p : Pictures()) {
    MemHost host;
    wtest::Fill(host, p.width, p.height, p.pixel);
    // Tolerances change only pictures with partial alpha.
    const bool partial = std::string(p.name) == "partial alpha";
    for (const bool adaptiveIn : {true, false})
      for (const uint8_t tolerance : partial ? std::vector<uint8_t>{0, 128, 200} : std::vector<uint8_t>{128}) {
        std::vector<uint8_t> fast, plain;
        bool adaptiveFast = adaptiveIn, adaptivePlain = adaptiveIn;
        codecs::cGIFwriter a, b;
        b.SetFastPaths(false);
        ASSERT_TRUE(a.SaveAsGIF(host, "", fast, adaptiveFast, tolerance));
        ASSERT_TRUE(b.SaveAsGIF(host, "", plain, adaptivePlain, tolerance));
        EXPECT_EQ(adaptiveFast, adaptivePlain);
        ASSERT_EQ(fast, plain) << p.name << ", adaptive " << adaptiveIn << ", tolerance " << int(tolerance);
      }
  }
}

// The writer's one-pass transparency test against the alpha kind it stands for, on sizes
// below, at and above its sixteen-pixel step.
TEST(GifWriterFastPaths, TransparencyIsTheAlphaKindsAnswer) {
  for (const int32_t width : {1, 15, 16, 17, 40})
    for (int32_t kind = 0; kind < 5; ++kind) {
      MemHost host;
      wtest::Fill(host, width, 3, [&](int x, int y) {
        const bool last = x == width - 1 && y == 0;  // the top row is the last in memory
        if (kind == 1 && last) return BGRA(0, 0, 0, 0);            // one clear pixel, read last
        if (kind == 2) return BGRA(0, 0, 0, 0);                     // all clear
        if (kind == 3 && x == 0) return BGRA(10, 10, 10, 128);      // partial
        if (kind == 4 && last) return BGRA(200, 10, 10, 254);       // straight alpha, nearly opaque
        return BGRA(uint8_t(x), 7, 9, 255);
      });
      EXPECT_EQ(codecs::HasTransparency(host), codecs::WriterAlphaKind(host) != codecs::AlphaNone)
          << width << " kind " << kind;
    }
}
