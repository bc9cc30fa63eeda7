// The GIF writer's files, pinned by their CRC-32 and length: photographs and flat graphics
// of several sizes, odd widths, key-colour holes and partial alpha. A speed-up of any step
// (colour matrix, octree, nearest entry, LZW) must leave every byte as it is.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "codecs/crc.h"
#include "codecs/gif_writer.h"
#include "writer_test_util.h"

using qmtest::MemHost;
using wtest::BGRA;

namespace {

// Gives the same value on each run, which the pinned CRCs need. The inner sum stays within int for
// the sizes used here (about 55 million at most, in the 640x480 picture), and the products wrap
// modulo 2^32 because they are unsigned.
uint32_t Noise(int x, int y) {
  uint32_t s = static_cast<uint32_t>(x * 7919 + y * 104729) * 2654435761u;
  s ^= s >> 15;
  return s * 2246822519u;
}

uint8_t Clamp(int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

// Smooth gradients with noise and hard edges: far more than 256 colours, runs rare.
uint32_t Photo(int x, int y, int w, int h) {
  const double fx = double(x) / w, fy = double(y) / h;
  // The unsigned remainder is 0 to 16, so n runs from -8 to 8; red and green add it, blue
  // subtracts it.
  const int n = static_cast<int>(Noise(x, y) % 17) - 8;
  const bool edge = (x / 37 + y / 23) % 5 == 0;
  const int r = static_cast<int>(200 * fx + 40 * std::sin(fy * 9)) + n + (edge ? 40 : 0);
  const int g = static_cast<int>(160 * fy + 60 * std::cos(fx * 7)) + n;
  const int b = static_cast<int>(120 + 100 * std::sin((fx + fy) * 5)) - n;
  return BGRA(Clamp(b), Clamp(g), Clamp(r), 255);
}

// Bands and discs with a soft rim: long runs, a few hundred colours.
uint32_t Flat(int x, int y, int w, int h) {
  // Eight bands: with h = 600, rows 0 to 74 are band 0 and row 75 starts band 1.
  int r = (y * 8 / h) % 2 ? 230 : 255, g = (y * 8 / h) % 2 ? 240 : 255, b = (y * 8 / h) % 2 ? 250 : 174;
  // rim passes from 0 to 1 across one pixel and is 0.5 where d equals the radius w * 0.3.
  const double d = std::hypot(x - w * 0.4, y - h * 0.5), rim = w * 0.3 - d + 0.5;
  const double cover = rim < 0 ? 0 : rim > 1 ? 1 : rim;
  r = static_cast<int>(std::lround(r * (1 - cover) + 30 * cover));
  g = static_cast<int>(std::lround(g * (1 - cover) + 120 * cover));
  b = static_cast<int>(std::lround(b * (1 - cover) + 220 * cover));
  return BGRA(Clamp(b), Clamp(g), Clamp(r), 255);
}

struct Case {
  const char* name;
  int32_t width, height;
  std::function<uint32_t(int, int, int, int)> pixel;
  uint32_t crc;
  size_t size;
};

}  // namespace

TEST(GifWriterBytes, TodaysFilesStayByteForByte) {
  const auto holes = [](int x, int y, int w, int h) {
    return (x / 11 + y / 7) % 6 == 0 ? BGRA(0, 0, 0, 0) : Photo(x, y, w, h);
  };
  // Alpha climbs from 0 in the first column to 255 in the last, and the colours are premultiplied
  // by it with truncation. w must exceed 1, or the division is by zero.
  const auto partial = [](int x, int y, int w, int h) {
    const uint32_t p = Photo(x, y, w, h);
    const uint32_t a = static_cast<uint32_t>(x * 255 / (w - 1));
    const auto pre = [a](uint32_t c) { return static_cast<uint8_t>(c * a / 255); };
    return BGRA(pre(p >> 24), pre(p >> 16 & 255), pre(p >> 8 & 255), static_cast<uint8_t>(a));
  };
  // The grey half of the margin has alpha 128, exactly the tolerance given to SaveAsGIF below, so
  // the files also pin the boundary case.
  const auto flatMargin = [](int x, int y, int w, int h) {
    return y < 6 ? (x < w / 2 ? BGRA(0, 0, 0, 0) : BGRA(60, 60, 60, 128)) : Flat(x, y, w, h);
  };
  const std::vector<Case> cases = {
      {"photo 640x480", 640, 480, Photo, 0x345C5167u, 96282},
      {"photo 1001x333", 1001, 333, Photo, 0x25140337u, 102810},
      {"photo 3x257", 3, 257, Photo, 0x5E9EACF3u, 1543},
      {"flat 800x600", 800, 600, Flat, 0xE1EC143Du, 6220},
      {"flat 517x211", 517, 211, Flat, 0x1547C6EBu, 2778},
      {"photo with key holes 401x301", 401, 301, holes, 0xD8645795u, 41415},
      {"photo with partial alpha 255x129", 255, 129, partial, 0x1AC93609u, 10430},
      {"flat with a clear margin 603x97", 603, 97, flatMargin, 0x253873EEu, 2028},
  };
  for (const Case& c : cases) {
    MemHost host;
    wtest::Fill(host, c.width, c.height, [&](int x, int y) { return c.pixel(x, y, c.width, c.height); });
    for (const bool fast : {true, false}) {
      std::vector<uint8_t> out;
      // Set afresh for each save, since SaveAsGIF writes its answer back into it.
      bool adaptive = true;
      codecs::cGIFwriter writer;
      writer.SetFastPaths(fast);
      ASSERT_TRUE(writer.SaveAsGIF(host, "", out, adaptive, 128)) << c.name;
      // Both settings are held to the same numbers, so the fast and the plain path must agree with
      // each other as well.
      EXPECT_EQ(static_cast<uint32_t>(codecs::clsCRC().CalculateBytes(out)), c.crc) << c.name << ", fast " << fast;
      EXPECT_EQ(out.size(), c.size) << c.name << ", fast " << fast;
    }
  }
}
