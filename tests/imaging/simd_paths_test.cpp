// The vector forms of the pixel loops against their plain forms, byte for byte, on every
// level this processor runs: widths around the vector widths, 1-pixel pictures, opacities
// 0, 1, 127, 254 and 255, transparent, opaque and overfull pixels (a colour byte above its
// alpha), and rectangles clipped at every edge of the host.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "imaging/bilinear_rows.h"
#include "imaging/blend_rows.h"
#include "imaging/drawing_fixture.h"
#include "imaging/nearest_rows.h"
#include "imaging/simd_level.h"

namespace imaging {
namespace {

// Pixels of every kind the blender treats apart, mixed at random: alpha 0, 255, 1, 254 and
// random, colour at most the alpha; one pixel in `overfullEvery` breaks that rule.
std::vector<uint8_t> Pixels(size_t n, std::mt19937& rng, int overfullEvery) {
  std::vector<uint8_t> px(4 * n);
  const uint8_t alphas[] = {0, 255, 1, 254, 128};
  for (size_t i = 0; i < n; ++i) {
    const uint32_t pick = rng() % 8;
    const uint8_t a = pick < 5 ? alphas[pick] : static_cast<uint8_t>(rng());
    for (int k = 0; k < 3; ++k) px[4 * i + k] = static_cast<uint8_t>(a ? rng() % (a + 1u) : 0);
    px[4 * i + 3] = a;
    if (overfullEvery && rng() % overfullEvery == 0) px[4 * i + rng() % 3] = static_cast<uint8_t>(a + 1 + rng() % (256 - a));
  }
  return px;
}

// An image of w x h such pixels.
void FillRandom(c32bppDIB& d, int32_t w, int32_t h, std::mt19937& rng, int overfullEvery) {
  d.InitializeDIB(w, h);
  const std::vector<uint8_t> pixels = Pixels(static_cast<size_t>(w) * h, rng, overfullEvery);
  std::memcpy(d.BitsPointer(), pixels.data(), pixels.size());
}

// Levels above plain; empty off x86-64.
std::vector<SimdLevel> VectorLevels() {
  std::vector<SimdLevel> v = AvailableSimdLevels();
  v.erase(v.begin());
  return v;
}

class SimdLimit : public qmtest::DrawingTest {
 protected:
  void TearDown() override {
    LimitSimdLevel(SimdLevel::Avx2);
    qmtest::DrawingTest::TearDown();
  }
};

TEST(BlendRows, EveryLevelMatchesThePlainLoop) {
  std::mt19937 rng(1);
  const int32_t widths[] = {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 33, 64, 101};
  const uint32_t opacities[] = {0, 1, 127, 254, 255, 200};
  for (SimdLevel level : VectorLevels())
    for (int step : {3, 4})
      for (bool grey : {false, true})
        for (uint32_t opacity : opacities)
          for (int32_t n : widths)
            for (int overfull : {0, 5}) {
              const std::vector<uint8_t> src = Pixels(static_cast<size_t>(n), rng, overfull);
              std::vector<uint8_t> dst(static_cast<size_t>(n) * step);
              for (auto& b : dst) b = static_cast<uint8_t>(rng());
              std::vector<uint8_t> plain = dst, fast = dst;
              BlendRowStyle style;
              style.opacity = opacity;
              style.grey = grey;
              if (grey) style.wB = 0.114f, style.wG = 0.587f, style.wR = 0.299f;
              BlendRow(SimdLevel::Plain, step, src.data(), plain.data(), n, style);
              BlendRow(level, step, src.data(), fast.data(), n, style);
              ASSERT_EQ(fast, plain) << SimdLevelName(level) << " step " << step << " grey " << grey << " opacity "
                                     << opacity << " width " << n << " overfull " << overfull;
            }
}

// Rows laid out as the vector loop meets them in blocks of 32 pixels: runs of 64
// transparent, translucent and opaque pixels (each holding a whole block wherever the
// blocks start), the same with an overfull byte inside a translucent run, transparent and
// opaque runs broken by a lone translucent pixel, every alpha from 0 to 255 in turn, all
// opaque (whose first and last pixels are parts of groups); every width up to 40 and
// longer ones, the destination and the source at each pixel position within a vector line.
TEST(BlendRows, BlocksOfPixelsMatchThePlainLoop) {
  std::mt19937 rng(9);
  enum Layout { EveryAlpha, Runs, OverfullRuns, BrokenRuns, Opaque, kLayouts };
  // n pixels from pixel `first` of the returned row on.
  const auto row = [&](Layout layout, int32_t n, int32_t first) {
    std::vector<uint8_t> px(4 * static_cast<size_t>(n + 8));
    for (int32_t j = 0; j < n; ++j) {
      const int32_t run = (j / 64) % 4;  // transparent, translucent, opaque, translucent
      const uint32_t a = layout == EveryAlpha                   ? static_cast<uint32_t>(j % 256)
                         : layout == Opaque                     ? 255u
                         : layout == BrokenRuns && j % 37 == 36 ? 128u
                         : layout == BrokenRuns                 ? (run % 2 ? 255u : 0u)
                         : run == 0                             ? 0u
                         : run == 2                             ? 255u
                                                                : static_cast<uint32_t>(rng() % 256);
      uint8_t* p = &px[4 * static_cast<size_t>(first + j)];
      for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(rng() % (a + 1));
      p[3] = static_cast<uint8_t>(a);
      if (layout == OverfullRuns && (j == 64 + 29 || j == 192 + 35)) p[3] = std::min<uint8_t>(p[3], 254), p[1] = 255;
    }
    return px;
  };
  std::vector<int32_t> widths;
  for (int32_t n = 0; n <= 40; ++n) widths.push_back(n);
  for (int32_t n : {63, 64, 65, 97, 131, 300, 523}) widths.push_back(n);
  for (SimdLevel level : VectorLevels())
    for (uint32_t opacity : {255u, 127u, 1u})
      for (int layout = 0; layout < kLayouts; ++layout)
        for (int32_t n : widths)
          for (int32_t shift = 0; shift < 8; ++shift) {
            const int32_t srcShift = 7 - shift;
            const std::vector<uint8_t> src = row(static_cast<Layout>(layout), n, srcShift);
            std::vector<uint8_t> start(4 * static_cast<size_t>(n + 8));
            for (auto& b : start) b = static_cast<uint8_t>(rng());
            std::vector<uint8_t> plain = start, fast = start;
            BlendRowStyle style;
            style.opacity = opacity;
            BlendRow(SimdLevel::Plain, 4, src.data() + 4 * srcShift, plain.data() + 4 * shift, n, style);
            BlendRow(level, 4, src.data() + 4 * srcShift, fast.data() + 4 * shift, n, style);
            ASSERT_EQ(fast, plain) << SimdLevelName(level) << " opacity " << opacity << " layout " << layout
                                   << " width " << n << " shift " << shift;
          }
}

// Rectangles whose rows are long or many, so that the loop works on lines of pixels a row
// or several rows further on than the one it blends.
TEST(BlendRows, LongAndManyRowsMatchThePlainLoopRowByRow) {
  std::mt19937 rng(10);
  struct Shape {
    int32_t n, rows;
  };
  for (SimdLevel level : VectorLevels())
    for (const Shape& shape :
         {Shape{1100, 3}, Shape{300, 9}, Shape{1024, 2}, Shape{40, 30}, Shape{2048, 2}, Shape{2100, 3}})
      for (int direction : {1, -1}) {
        const int32_t pitch = shape.n + 13;
        const std::vector<uint8_t> src = Pixels(static_cast<size_t>(pitch) * shape.rows, rng, 97);
        std::vector<uint8_t> plain = Pixels(static_cast<size_t>(pitch) * shape.rows, rng, 0), fast = plain;
        const ptrdiff_t stride = direction * ptrdiff_t{pitch} * 4;
        const size_t first = direction > 0 ? 0 : static_cast<size_t>(shape.rows - 1) * pitch * 4;
        BlendRowStyle style;
        for (int32_t r = 0; r < shape.rows; ++r)
          BlendRow(SimdLevel::Plain, 4, src.data() + first + r * stride, plain.data() + first + 8 + r * stride, shape.n,
                   style);
        BlendRows(level, 4, src.data() + first, stride, fast.data() + first + 8, stride, shape.n, shape.rows, style);
        ASSERT_EQ(fast, plain) << SimdLevelName(level) << " width " << shape.n << " rows " << shape.rows
                               << " direction " << direction;
      }
}

// Runs of 1 to 300 transparent, opaque or translucent pixels, as cut-out pictures and
// flat graphics have them; in a translucent run one pixel in `overfullEvery` breaks the
// colour rule.
std::vector<uint8_t> RunPixels(size_t n, std::mt19937& rng, int overfullEvery) {
  std::vector<uint8_t> px(4 * n);
  for (size_t i = 0; i < n;) {
    const uint32_t kind = rng() % 3;
    const size_t end = std::min(n, i + 1 + rng() % 300);
    for (; i < end; ++i) {
      const uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : 1 + rng() % 254;
      for (int k = 0; k < 3; ++k) px[4 * i + k] = static_cast<uint8_t>(rng() % (a + 1));
      px[4 * i + 3] = static_cast<uint8_t>(a);
      if (kind == 2 && overfullEvery && rng() % overfullEvery == 0) px[4 * i + 1] = 255;
    }
  }
  return px;
}

// The first byte of v on a 64-byte line, with at least `room` bytes after it.
uint8_t* LineStart(std::vector<uint8_t>& v, size_t room) {
  const size_t skip = (64 - reinterpret_cast<uintptr_t>(v.data()) % 64) % 64;
  EXPECT_LE(skip + room, v.size());
  return v.data() + skip;
}

// Opaque runs written with streaming stores against the plain loop: the destination at
// every byte of a cache line (off the pixel grid too) and the source apart from it, rows
// whose start moves along the line from one row to the next, every width up to 40 and
// longer ones; at reduced opacity, where nothing is copied, the choice changes nothing.
TEST(BlendRows, StreamedOpaqueRunsMatchThePlainLoop) {
  std::mt19937 rng(12);
  std::vector<int32_t> widths;
  for (int32_t n = 0; n <= 40; ++n) widths.push_back(n);
  for (int32_t n : {63, 64, 65, 97, 131, 300, 523, 1100}) widths.push_back(n);
  std::vector<int32_t> shifts;
  for (int32_t b = 0; b < 64; b += 4) shifts.push_back(b);
  for (int32_t b : {1, 2, 3, 34}) shifts.push_back(b);
  for (SimdLevel level : VectorLevels())
    for (uint32_t opacity : {255u, 127u})
      for (int32_t rows : {1, 3})
        for (int32_t n : widths)
          for (int32_t shift : shifts) {
            const int32_t pitch = n + 5;  // pixels a row: each row starts 20 bytes further along a line
            const size_t bytes = 4 * static_cast<size_t>(pitch) * rows + 64;
            std::vector<uint8_t> srcBuffer(bytes + 64);
            uint8_t* src = LineStart(srcBuffer, bytes) + (shift * 7 + 4) % 64;
            const std::vector<uint8_t> px = RunPixels(static_cast<size_t>(pitch) * rows, rng, 40);
            std::copy(px.begin(), px.end(), src);
            std::vector<uint8_t> plainBuffer(bytes + 64), fastBuffer(bytes + 64);
            uint8_t* plain = LineStart(plainBuffer, bytes);
            uint8_t* fast = LineStart(fastBuffer, bytes);
            for (size_t i = 0; i < bytes; ++i) plain[i] = fast[i] = static_cast<uint8_t>(rng());
            const ptrdiff_t stride = 4 * ptrdiff_t{pitch};
            BlendRowStyle style;
            style.opacity = opacity;
            for (int32_t r = 0; r < rows; ++r)
              BlendRow(SimdLevel::Plain, 4, src + r * stride, plain + shift + r * stride, n, style);
            BlendRows(level, 4, src, stride, fast + shift, stride, n, rows, style, BlendStores::Streaming);
            ASSERT_EQ(std::vector<uint8_t>(fast, fast + bytes), std::vector<uint8_t>(plain, plain + bytes))
                << SimdLevelName(level) << " opacity " << opacity << " rows " << rows << " width " << n << " shift "
                << shift;
          }
}

// Rows that follow one another in memory on both sides, which the vector loop takes as
// one run: groups and blocks across the end of a row, an overfull byte in the last or
// first group of a row, runs that go on from one row into the next, the destination at
// every pixel position on a cache line (and off the pixel grid), cached and streamed.
TEST(BlendRows, RowsFollowingOneAnotherInMemoryMatchThePlainLoop) {
  std::mt19937 rng(14);
  std::vector<int32_t> widths;
  for (int32_t n = 1; n <= 40; ++n) widths.push_back(n);
  for (int32_t n : {63, 97, 300, 1100}) widths.push_back(n);
  for (SimdLevel level : VectorLevels())
    for (BlendStores stores : {BlendStores::Cached, BlendStores::Streaming})
      for (uint32_t opacity : {255u, 127u})
        for (int32_t n : widths)
          for (int32_t shift : {0, 4, 8, 20, 32, 44, 60, 2}) {
            const int32_t rows = n < 64 ? 9 : 3;
            const size_t bytes = 4 * static_cast<size_t>(n) * rows;
            std::vector<uint8_t> srcBuffer(bytes + 128), plainBuffer(bytes + 128), fastBuffer(bytes + 128);
            uint8_t* src = LineStart(srcBuffer, bytes + 64) + (shift * 5 + 12) % 64;
            const std::vector<uint8_t> px = RunPixels(static_cast<size_t>(n) * rows, rng, 30);
            std::copy(px.begin(), px.end(), src);
            // An overfull byte in the last pixel of the first row and the first of the second.
            src[4 * (n - 1) + 1] = 255, src[4 * (n - 1) + 3] = 100, src[4 * n] = 255, src[4 * n + 3] = 7;
            uint8_t* plain = LineStart(plainBuffer, bytes + 64) + shift;
            uint8_t* fast = LineStart(fastBuffer, bytes + 64) + shift;
            for (size_t i = 0; i < bytes; ++i) plain[i] = fast[i] = static_cast<uint8_t>(rng());
            const ptrdiff_t stride = 4 * ptrdiff_t{n};
            BlendRowStyle style;
            style.opacity = opacity;
            for (int32_t r = 0; r < rows; ++r) BlendRow(SimdLevel::Plain, 4, src + r * stride, plain + r * stride, n, style);
            BlendRows(level, 4, src, stride, fast, stride, n, rows, style, stores);
            // The pixel after the last row too, which nothing writes.
            ASSERT_EQ(std::vector<uint8_t>(fast, fast + bytes + 4), std::vector<uint8_t>(plain, plain + bytes + 4))
                << SimdLevelName(level) << " stores " << static_cast<int>(stores) << " opacity " << opacity
                << " width " << n << " shift " << shift;
          }
}

// A rectangle holding one opaque run, and what follows it.
enum class After { Overfull, Translucent, Transparent };
struct OpaqueRunCase {
  int32_t n, rows;
  int32_t pad;  // pixels between rows in memory; 0: the rows follow one another
  int64_t start, length;  // the run, in pixels counted row after row
  After after;
};

// Blends the rectangle of `c`, its other pixels runs of every kind, at `level` and in the
// plain loop onto the same random destination `shift` bytes past a cache line; returns a
// description of the case when the results differ, the bytes after the rectangle included.
std::string OpaqueRunDiffers(SimdLevel level, const OpaqueRunCase& c, int32_t shift, uint32_t opacity,
                             BlendStores stores, std::mt19937& rng) {
  const int32_t pitch = c.n + c.pad;
  const size_t bytes = 4 * static_cast<size_t>(pitch) * c.rows;
  std::vector<uint8_t> srcBuffer(bytes + 128), plainBuffer(bytes + 128), fastBuffer(bytes + 128);
  uint8_t* src = LineStart(srcBuffer, bytes + 64) + (shift * 3 + 8) % 64;
  const std::vector<uint8_t> px = RunPixels(static_cast<size_t>(pitch) * c.rows, rng, 30);
  std::copy(px.begin(), px.end(), src);
  uint8_t* plain = LineStart(plainBuffer, bytes + 64) + shift;
  uint8_t* fast = LineStart(fastBuffer, bytes + 64) + shift;
  const int64_t length = c.length;
  const auto pixel = [&](int64_t i) { return src + 4 * ((i / c.n) * pitch + i % c.n); };
  for (int64_t i = c.start; i < c.start + length; ++i) {
    uint8_t* q = pixel(i);
    q[0] = static_cast<uint8_t>(rng()), q[1] = static_cast<uint8_t>(rng()), q[2] = static_cast<uint8_t>(rng());
    q[3] = 255;
  }
  if (const int64_t next = c.start + length; next < int64_t{c.n} * c.rows) {
    static const uint8_t kinds[][4] = {{9, 255, 9, 100}, {30, 60, 90, 128}, {0, 0, 0, 0}};
    const uint8_t* kind = kinds[static_cast<int>(c.after)];
    std::copy(kind, kind + 4, pixel(next));
  }
  for (size_t i = 0; i < bytes + 4; ++i) plain[i] = fast[i] = static_cast<uint8_t>(rng());
  const ptrdiff_t stride = 4 * ptrdiff_t{pitch};
  BlendRowStyle style;
  style.opacity = opacity;
  for (int32_t r = 0; r < c.rows; ++r) BlendRow(SimdLevel::Plain, 4, src + r * stride, plain + r * stride, c.n, style);
  BlendRows(level, 4, src, stride, fast, stride, c.n, c.rows, style, stores);
  if (std::equal(fast, fast + bytes + 4, plain)) return {};
  return std::string(SimdLevelName(level)) + " opacity " + std::to_string(opacity) + " width " + std::to_string(c.n) +
         " rows " + std::to_string(c.rows) + " run " + std::to_string(c.start) + "+" + std::to_string(length) +
         " shift " + std::to_string(shift);
}

// Long opaque runs, cached and streamed, against the plain loop: runs of tens of
// kilobytes starting and ending inside a block of 32 pixels and inside a row, ending at a
// row's end and at the rectangle's end, going on into the next row where the rows follow
// one another in memory, followed by an overfull, a translucent or a transparent pixel,
// with the destination at several places on a cache line (one off the pixel grid). The
// bytes after the rectangle, which nothing writes, are compared too.
TEST(BlendRows, LongOpaqueRunsMatchThePlainLoop) {
  // In pixels: 8 KB, and a run four times as long.
  constexpr int32_t P = 2048, T = 4 * P;
  using enum After;
  const int32_t wide = T + 2 * P + 100;
  const OpaqueRunCase cases[] = {
      {wide, 1, 0, 0, T - 1, Overfull},
      {wide, 1, 0, 0, T, Overfull},
      {wide, 1, 0, 0, T + 1, Overfull},
      {wide, 1, 0, 3, T + 8, Translucent},
      {wide, 1, 0, 13, T + 11, Overfull},
      {wide, 1, 0, 37, T + 32, Transparent},
      {wide, 1, 0, 5, T + P - 1, Overfull},
      {wide, 1, 0, 5, T + P, Translucent},
      {wide, 1, 0, 29, T + P + 1, Overfull},
      {wide, 1, 0, 8, T + 2 * P - 3, Overfull},
      {wide, 1, 0, 8, T + 2 * P + 40, Transparent},
      {wide, 1, 0, 45, wide - 45, Overfull},        // to the rectangle's end
      {wide, 3, 7, 17, wide - 17, Overfull},         // to the end of the first row
      {wide, 3, 7, wide + 2, 2 * wide - 2, Overfull},  // two rows apart in memory
      {5000, 4, 0, 4001, 9003, Overfull},            // on into the next rows
      {3000, 20, 0, 1000, 3000 * 20 - 1000, Overfull},
      {1920, 40, 0, 17, 1920 * 40 - 317, Overfull},
      {1920, 40, 0, 17, 1920 * 40 - 317, Translucent},
      {1920, 40, 0, 17, 1920 * 30, Translucent},
      {1920, 40, 0, 17, 1920 * 30, Overfull},
      {wide, 1, 0, 40, T + P, Transparent},
  };
  std::mt19937 rng(21);
  for (SimdLevel level : VectorLevels())
    for (BlendStores stores : {BlendStores::Cached, BlendStores::Streaming})
      for (const OpaqueRunCase& c : cases)
        for (int32_t shift : {0, 4, 20, 36, 2}) {
          const std::string differs = OpaqueRunDiffers(level, c, shift, 255, stores, rng);
          ASSERT_TRUE(differs.empty()) << differs << " stores " << static_cast<int>(stores);
        }
}

// The weight each alpha gives the destination at every opacity, which the vector loop
// finds without a division: every alpha with colours up to it, over random destinations.
TEST(BlendRows, EveryAlphaAtEveryOpacityMatchesThePlainLoop) {
  std::mt19937 rng(22);
  const int32_t n = 512;
  std::vector<uint8_t> src(4 * n), start(4 * n);
  for (int32_t j = 0; j < n; ++j) {
    const uint32_t a = static_cast<uint32_t>(j % 256);
    for (int k = 0; k < 3; ++k) src[4 * j + k] = static_cast<uint8_t>(j < 256 ? rng() % (a + 1) : a);
    src[4 * j + 3] = static_cast<uint8_t>(a);
  }
  for (auto& b : start) b = static_cast<uint8_t>(rng());
  for (SimdLevel level : VectorLevels())
    for (uint32_t opacity = 0; opacity <= 255; ++opacity) {
      std::vector<uint8_t> plain = start, fast = start;
      BlendRowStyle style;
      style.opacity = opacity;
      BlendRow(SimdLevel::Plain, 4, src.data(), plain.data(), n, style);
      BlendRow(level, 4, src.data(), fast.data(), n, style);
      ASSERT_EQ(fast, plain) << SimdLevelName(level) << " opacity " << opacity;
    }
}

// Opaque runs at reduced opacity, which the vector loop blends with one weight for every
// pixel, against the plain loop: runs starting and ending inside a block of 32 pixels and
// on its edges, ending at a row's end or at the rectangle's end, going on into the next
// row where the rows follow one another in memory, followed by an overfull, a translucent
// or a transparent pixel, the destination at several places on a cache line (one off the
// pixel grid). The bytes after the rectangle, which nothing writes, are compared too.
TEST(BlendRows, OpaqueRunsAtReducedOpacityMatchThePlainLoop) {
  using enum After;
  const OpaqueRunCase cases[] = {
      {400, 1, 0, 0, 31, Overfull},      {400, 1, 0, 0, 32, Overfull},       {400, 1, 0, 0, 33, Translucent},
      {400, 1, 0, 3, 64, Overfull},      {400, 1, 0, 8, 96, Transparent},    {400, 1, 0, 13, 127, Overfull},
      {400, 1, 0, 32, 129, Translucent}, {400, 1, 0, 37, 300, Overfull},     {400, 1, 0, 100, 300, Overfull},
      {400, 1, 0, 41, 359, Overfull},    {400, 3, 5, 17, 383, Translucent},  {400, 3, 5, 402, 700, Overfull},
      {400, 3, 0, 250, 700, Overfull},   {97, 12, 0, 5, 97 * 12 - 5, Overfull}, {97, 12, 0, 30, 500, Transparent},
  };
  std::mt19937 rng(23);
  for (SimdLevel level : VectorLevels())
    for (uint32_t opacity : {127u, 1u, 254u})
      for (const OpaqueRunCase& c : cases)
        for (int32_t shift : {0, 4, 20, 36, 2}) {
          const std::string differs = OpaqueRunDiffers(level, c, shift, opacity, BlendStores::BySize, rng);
          ASSERT_TRUE(differs.empty()) << differs;
        }
}

// A rectangle just beyond the size from which opaque runs are streamed, each row starting
// elsewhere on a cache line, or its rows following one another in memory.
TEST(BlendRows, ARectangleBeyondTheCachesMatchesThePlainLoop) {
  std::mt19937 rng(13);
  const int32_t n = 2048;
  const int32_t rows = static_cast<int32_t>(kStreamingBlendBytes / (4 * static_cast<size_t>(n))) + 1;
  for (int32_t pitch : {n + 3, n}) {
    const std::vector<uint8_t> src = RunPixels(static_cast<size_t>(pitch) * rows, rng, 500);
    std::vector<uint8_t> start(src.size());
    for (size_t i = 0; i < start.size(); ++i) start[i] = static_cast<uint8_t>(i * 7 + i / 4093);
    const ptrdiff_t stride = 4 * ptrdiff_t{pitch};
    const BlendRowStyle style;
    std::vector<uint8_t> plain = start;
    for (int32_t r = 0; r < rows; ++r)
      BlendRow(SimdLevel::Plain, 4, src.data() + r * stride, plain.data() + r * stride, n, style);
    for (SimdLevel level : VectorLevels()) {
      std::vector<uint8_t> got = start;
      BlendRows(level, 4, src.data(), stride, got.data(), stride, n, rows, style);
      ASSERT_TRUE(got == plain) << SimdLevelName(level) << " pitch " << pitch;
    }
  }
}

TEST(BlendRows, RectanglesMatchThePlainLoopRowByRow) {
  std::mt19937 rng(6);
  const int32_t rows = 5, pitch = 80;  // pixels a row in the buffers
  for (SimdLevel level : VectorLevels())
    for (uint32_t opacity : {255u, 127u, 1u})
      for (int32_t n : {1, 7, 9, 33, 70})
        for (int32_t shift : {0, 1, 3, 5})     // destination off the vector lines by whole pixels
          for (int direction : {1, -1})        // rows walked up or down in memory
            for (int overfull : {0, 11}) {
              const std::vector<uint8_t> src = Pixels(static_cast<size_t>(pitch) * rows, rng, overfull);
              const std::vector<uint8_t> start = Pixels(static_cast<size_t>(pitch) * rows + 8, rng, 3);
              std::vector<uint8_t> plain = start, fast = start;
              const ptrdiff_t stride = direction * ptrdiff_t{pitch} * 4;
              const size_t first = direction > 0 ? 0 : static_cast<size_t>(rows - 1) * pitch * 4;
              BlendRowStyle style;
              style.opacity = opacity;
              for (int32_t r = 0; r < rows; ++r)
                BlendRow(SimdLevel::Plain, 4, src.data() + first + r * stride, plain.data() + 4 * shift + first + r * stride,
                         n, style);
              BlendRows(level, 4, src.data() + first, stride, fast.data() + 4 * shift + first, stride, n, rows, style);
              ASSERT_EQ(fast, plain) << SimdLevelName(level) << " opacity " << opacity << " width " << n << " shift "
                                     << shift << " direction " << direction << " overfull " << overfull;
            }
}

TEST(BlendRows, ASourceSharingTheDestinationsMemoryGivesThePlainResult) {
  std::mt19937 rng(8);
  const int32_t rows = 6, pitch = 40;
  for (SimdLevel level : VectorLevels())
    for (int32_t down : {-2, -1, 1, 2})  // the source rows lie this many rows below the destination's
      for (int32_t across : {-3, 0, 4}) {
        std::vector<uint8_t> plain = Pixels(static_cast<size_t>(pitch) * (rows + 8), rng, 0), fast = plain;
        const ptrdiff_t stride = -ptrdiff_t{pitch} * 4;  // from the top row down, as the blender walks a shared host
        const ptrdiff_t dstFirst = ptrdiff_t{rows + 3} * pitch * 4 + 4 * 8;
        const ptrdiff_t srcFirst = dstFirst - ptrdiff_t{down} * pitch * 4 + 4 * across;
        BlendRowStyle style;
        for (int32_t r = 0; r < rows; ++r)
          BlendRow(SimdLevel::Plain, 4, plain.data() + srcFirst + r * stride, plain.data() + dstFirst + r * stride, 25, style);
        BlendRows(level, 4, fast.data() + srcFirst, stride, fast.data() + dstFirst, stride, 25, rows, style);
        EXPECT_EQ(fast, plain) << SimdLevelName(level) << " down " << down << " across " << across;
      }
}

TEST(BlendRows, OverlappingRowsGiveThePlainResult) {
  std::mt19937 rng(2);
  for (SimdLevel level : VectorLevels())
    for (int shift : {-3, -1, 0, 1, 5}) {
      std::vector<uint8_t> plain = Pixels(64, rng, 0), fast = plain;
      BlendRowStyle style;
      style.opacity = 255;
      const int32_t n = 40;
      BlendRow(SimdLevel::Plain, 4, plain.data() + 4 * (10 + shift), plain.data() + 40, n, style);
      BlendRow(level, 4, fast.data() + 4 * (10 + shift), fast.data() + 40, n, style);
      EXPECT_EQ(fast, plain) << SimdLevelName(level) << " shift " << shift;
    }
}

TEST_F(SimdLimit, BlendToTargetIsTheSameAtEveryLevelWhereverTheRectangleLies) {
  std::mt19937 rng(3);
  c32bppDIB src;
  FillRandom(src, 37, 23, rng, 0);
  OwnPathOnly(src);
  const std::vector<uint8_t> hostStart = Pixels(41 * 29, rng, 0);
  struct Place {
    int32_t x, y;
  };
  // Inside, past each edge, past two edges at once, and wider than the host.
  const Place places[] = {{2, 3}, {-5, 4}, {20, 4}, {3, -6}, {3, 15}, {-9, -7}, {30, 20}, {-40, 0}, {0, 29}, {40, 28}};
  c32bppDIB one;  // a 1-pixel picture, half transparent
  one.InitializeDIB(1, 1);
  const uint8_t half[4] = {60, 30, 90, 128};
  std::memcpy(one.BitsPointer(), half, 4);
  OwnPathOnly(one);
  for (uint32_t opacity : {1u, 127u, 254u, 255u})
    for (const Place& p : places)
      for (c32bppDIB* picture : {&src, &one}) {
        std::vector<uint8_t> expect;
        for (SimdLevel level : AvailableSimdLevels()) {
          LimitSimdLevel(level);
          c32bppDIB host;
          host.InitializeDIB(41, 29);
          std::memcpy(host.BitsPointer(), hostStart.data(), hostStart.size());
          WorkArray none;
          picture->BlendToTarget(0, none, 0, 0, p.x, p.y, picture->Width(), picture->Height(),
                                 static_cast<int32_t>(opacity), &host, -1, 0);
          std::vector<uint8_t> got(host.BitsPointer(), host.BitsPointer() + hostStart.size());
          if (level == SimdLevel::Plain) expect = got;
          else EXPECT_EQ(got, expect) << SimdLevelName(level) << " at " << p.x << "," << p.y << " opacity " << opacity
                                      << " picture " << picture->Width() << "x" << picture->Height();
        }
      }
}

TEST(BilinearRows, EveryLevelMatchesThePlainLoop) {
  std::mt19937 rng(4);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  // Fractions that doubles do not hold exactly; over a flat colour the four terms then add
  // up to just below or just above the colour, so the truncated byte shows any change in
  // how the sum is formed.
  const double awkward[] = {0.1, 0.2, 0.3, 1.0 / 3.0, 0.7, 0.9, 1.0 / 7.0, 2.0 / 3.0};
  for (SimdLevel level : VectorLevels())
    for (int32_t n : {1, 2, 3, 4, 5, 7, 8, 9, 17, 63, 400}) {
      const int32_t width = 2 * n + 3;
      std::vector<uint8_t> r0 = Pixels(static_cast<size_t>(width), rng, 0), r1 = Pixels(static_cast<size_t>(width), rng, 7);
      if (n == 400) r1 = r0 = std::vector<uint8_t>(r0.size(), static_cast<uint8_t>(rng()));
      std::vector<BilinearColumn> columns(static_cast<size_t>(n));
      for (size_t i = 0; i < columns.size(); ++i) {
        BilinearColumn& c = columns[i];
        const int32_t xi = static_cast<int32_t>(rng() % (width - 1));
        const double f = rng() % 4 == 0 ? 0.0 : rng() % 2 ? awkward[rng() % 8] : unit(rng);
        // Every kind of column: a last column read alone, a whole-numbered position, a
        // fraction; in the second half of a row, columns of a scale up by 5/2, which share
        // source columns with their neighbours.
        if (i >= columns.size() / 2) {
          const double x = (i - columns.size() / 2) * 0.4, fx = std::floor(x);
          c = {static_cast<int32_t>(fx) * 4, (static_cast<int32_t>(fx) + 1) * 4, 1.0 - (x - fx), x - fx};
        } else if (rng() % 5 == 0) {
          c = {xi * 4, xi * 4, 1.0, 0.0};
        } else {
          c = {xi * 4, (xi + 1) * 4, 1.0 - f, f};
        }
      }
      for (double fy : {0.0, 0.25, 0.5, 0.1, 0.3, 1.0 / 3.0, 0.7, unit(rng)}) {
        const bool lastRow = fy == 0.0 && rng() % 2;
        const uint8_t* second = lastRow ? r0.data() : r1.data();
        // The fast row stores several pixels at once: the bytes after its last pixel stay.
        std::vector<uint8_t> plain(4 * static_cast<size_t>(n) + 16, 0xA5), fast(plain);
        BilinearRow(SimdLevel::Plain, r0.data(), second, 1.0 - fy, fy, columns.data(), n, plain.data());
        BilinearRow(level, r0.data(), second, 1.0 - fy, fy, columns.data(), n, fast.data());
        ASSERT_EQ(fast, plain) << SimdLevelName(level) << " width " << n << " fy " << fy;
      }
    }
}

// The streaming row of the nearest-pixel scaler against the plain one: every width around
// its four-pixel stores, rows starting at each of the four pixel positions within 16
// bytes, and offsets at random, all equal (one source pixel repeated along the row) and
// running backwards; the bytes either side of the row stay untouched.
TEST(NearestRows, EveryLevelMatchesThePlainLoop) {
  std::mt19937 rng(6);
  const std::vector<uint8_t> in = Pixels(64, rng, 0);
  for (SimdLevel level : VectorLevels())
    for (int32_t n : {0, 1, 2, 3, 4, 5, 7, 8, 9, 17, 63})
      for (int32_t shift = 0; shift < 4; ++shift)
        for (int kind = 0; kind < 3; ++kind) {
          std::vector<int32_t> offsets(static_cast<size_t>(n));
          for (int32_t i = 0; i < n; ++i)
            offsets[i] = 4 * (kind == 0 ? static_cast<int32_t>(rng() % 64) : kind == 1 ? 37 : 63 - i);
          alignas(16) uint8_t plain[4 * 72], fast[4 * 72];
          std::memset(plain, 0xA5, sizeof plain);
          std::memset(fast, 0xA5, sizeof fast);
          NearestRow(SimdLevel::Plain, in.data(), offsets.data(), n, plain + 16 + 4 * shift);
          NearestRow(level, in.data(), offsets.data(), n, fast + 16 + 4 * shift);
          NearestRowsDone(level);
          ASSERT_EQ(0, std::memcmp(plain, fast, sizeof plain))
              << SimdLevelName(level) << " width " << n << " shift " << shift << " offsets kind " << kind;
        }
}

TEST_F(SimdLimit, ScaleToArrayIsTheSameAtEveryLevel) {
  std::mt19937 rng(5);
  c32bppDIB src;
  FillRandom(src, 53, 31, rng, 9);
  struct Case {
    int32_t sx, sy, sw, sh, dx, dy, dw, dh;
  };
  // Down, up, to 2/3 and to 3/2 (sizes that round down and columns that round both
  // ways), one pixel either way, a sub-rectangle at the far corner, and outputs cut at
  // the left, at the top and by the visible surface.
  const Case cases[] = {{0, 0, 53, 31, 0, 0, 20, 11},  {0, 0, 53, 31, 0, 0, 131, 77}, {0, 0, 53, 31, 0, 0, 35, 20},
                        {0, 0, 53, 31, 0, 0, 79, 46},  {0, 0, 1, 1, 0, 0, 9, 5},      {0, 0, 53, 31, 0, 0, 1, 1},
                        {40, 20, 13, 11, 0, 0, 29, 7}, {5, 3, 30, 20, -7, 0, 45, 30}, {5, 3, 30, 20, 0, -9, 45, 30},
                        {0, 0, 53, 31, 3, 4, 60, 40},  {0, 0, 53, 31, 0, 0, -53, -31}};
  for (bool bilinear : {true, false})
    for (const Case& c : cases) {
      src.SetHighQualityInterpolation(bilinear);
      codecs::UnfilledBytes expect;
      for (SimdLevel level : AvailableSimdLevels()) {
        LimitSimdLevel(level);
        WorkArray out, none;
        int32_t dw = c.dw, dh = c.dh;
        float light = 0;
        ASSERT_TRUE(src.ScaleToArray(out, none, nullptr, c.sx, c.sy, c.sw, c.sh, c.dx, c.dy, dw, dh, light, 50, 33));
        if (level == SimdLevel::Plain) expect = out.bytes;
        else EXPECT_EQ(out.bytes, expect) << SimdLevelName(level) << (bilinear ? " bilinear" : " nearest")
                                          << " source " << c.sx << "," << c.sy << " " << c.sw << "x" << c.sh
                                          << " to " << c.dx << "," << c.dy << " " << c.dw << "x" << c.dh;
      }
    }
}

// The own rotation at every level against the plain loop, drawn on a transparent host so
// that every pixel of its square shows: quarter, half and odd turns, the same size, up,
// down and unequal scales, mirrored sources, rectangles away from the origin and at the
// picture's far corner, pictures one pixel wide or high, and a light pass.
TEST_F(SimdLimit, RenderRotatedIsTheSameAtEveryLevel) {
  std::mt19937 rng(11);
  c32bppDIB src;
  FillRandom(src, 37, 23, rng, 0);
  OwnPathOnly(src);
  struct Case {
    int32_t sx, sy, sw, sh, dw, dh;
    float light;
  };
  const Case cases[] = {{0, 0, 37, 23, 37, 23, 0},   {0, 0, 37, 23, 74, 46, 0},   {0, 0, 37, 23, 12, 9, 0},
                        {0, 0, 37, 23, 50, 15, 0},   {0, 0, 37, 23, 29, 61, 0},   {0, 0, 37, 23, -37, 23, 0},
                        {0, 0, 37, 23, 37, -23, 0},  {0, 0, 37, 23, -45, -30, 0}, {5, 4, 20, 11, 31, 17, 0},
                        {17, 12, 20, 11, 20, 11, 0}, {9, 3, 1, 1, 1, 1, 0},       {9, 3, 1, 1, 7, 5, 0},
                        {3, 2, 1, 15, 1, 15, 0},     {3, 2, 1, 15, 6, 30, 0},     {0, 7, 30, 1, 45, 3, 0},
                        {0, 22, 37, 1, 37, 1, 0},    {0, 0, 37, 23, 40, 25, 25},  {2, 1, 30, 20, -33, 21, -40}};
  const float angles[] = {0, 15, 45, 90, 180, 270, -30, 359, 1};
  for (bool bilinear : {true, false})
    for (const Case& c : cases)
      for (float angle : angles) {
        src.SetHighQualityInterpolation(bilinear);
        const int32_t w = std::abs(c.dw), h = std::abs(c.dh);
        const int32_t side = static_cast<int32_t>(std::ceil(std::hypot(w, h))) + 6;
        std::vector<uint8_t> expect;
        for (SimdLevel level : AvailableSimdLevels()) {
          LimitSimdLevel(level);
          c32bppDIB host;
          host.InitializeDIB(side, side);
          ASSERT_TRUE(src.RenderRotated(0, angle, (side - w) / 2, (side - h) / 2, c.dw, c.dh, c.sx, c.sy, c.sw, c.sh, 100,
                                        &host, -1, c.light));
          std::vector<uint8_t> got(host.BitsPointer(), host.BitsPointer() + static_cast<size_t>(side) * side * 4);
          if (level == SimdLevel::Plain) {
            expect = got;
            continue;
          }
          const size_t at = std::mismatch(got.begin(), got.end(), expect.begin()).first - got.begin();
          ASSERT_EQ(at, got.size()) << SimdLevelName(level) << (bilinear ? " bilinear" : " nearest") << " angle "
                                    << angle << " source " << c.sx << "," << c.sy << " " << c.sw << "x" << c.sh << " to "
                                    << c.dw << "x" << c.dh << " light " << c.light << ": first at pixel " << at / 4 % side
                                    << "," << side - 1 - at / 4 / side;
        }
      }
}

}  // namespace
}  // namespace imaging
