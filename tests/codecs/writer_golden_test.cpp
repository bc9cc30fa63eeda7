// Fixed outputs of the JPEG and GIF writers for one generated picture: the encoders' output
// is specified to the byte, so any change here (a faster path, a new compiler flag) must
// leave these values as they are.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>

#include "codecs/gif_writer.h"
#include "codecs/jpeg_writer.h"
#include "support/mem_host.h"

namespace {

// Gradients, noise and key-coloured holes, 413 x 297 (no multiple of 8 in either direction).
void Picture(qmtest::MemHost& host) {
  const int w = 413, h = 297;
  host.InitializeDIB(w, h);
  host.SetAlpha(0);
  uint32_t seed = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
      const double fx = double(x) / w, fy = double(y) / h;
      const int noise = int(seed % 17) - 8;
      const int r = int(200 * fx + 40 * std::sin(fy * 9)) + noise;
      const int g = int(160 * fy + 60 * std::cos(fx * 7)) + noise;
      const int b = int(120 + 100 * std::sin((fx + fy) * 5)) - noise;
      uint8_t* p = host.Pixel(x, y);
      p[0] = uint8_t(std::clamp(b, 0, 255));
      p[1] = uint8_t(std::clamp(g, 0, 255));
      p[2] = uint8_t(std::clamp(r, 0, 255));
      p[3] = ((x / 50 + y / 30) % 7 == 0) ? 0 : 255;
      if (p[3] == 0) p[0] = p[1] = p[2] = 0;
    }
}

uint32_t Crc(const std::vector<uint8_t>& bytes) { return static_cast<uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(bytes.size()))); }

}  // namespace

TEST(WriterGoldenTest, JpegOutputIsFixed) {
  qmtest::MemHost host;
  Picture(host);
  struct Case {
    uint8_t quality;
    size_t size;
    uint32_t crc;
  };
  for (const Case& c : {Case{1, 2486, 0x0d1a96aa}, Case{30, 5744, 0x48344358}, Case{70, 13571, 0x189aa2d8},
                        Case{95, 62472, 0x1ffca31f}, Case{100, 166897, 0x9be45453}}) {
    std::vector<uint8_t> out;
    ASSERT_TRUE(codecs::cJPGWriter().SaveAsJPG("", out, &host, c.quality, 0xFFFFFF));
    EXPECT_EQ(out.size(), c.size) << int(c.quality);
    EXPECT_EQ(Crc(out), c.crc) << int(c.quality);
  }
}

TEST(WriterGoldenTest, GifOutputIsFixed) {
  qmtest::MemHost host;
  Picture(host);
  for (const bool octree : {true, false}) {
    std::vector<uint8_t> out;
    bool adaptive = octree;
    ASSERT_TRUE(codecs::cGIFwriter().SaveAsGIF(host, "", out, adaptive, 128));
    EXPECT_EQ(out.size(), octree ? 40413u : 29530u);
    EXPECT_EQ(Crc(out), octree ? 0x38cfda3du : 0xa1237bcbu);
  }
}
