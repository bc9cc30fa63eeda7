#include "codecs/tga_reader.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/mem_host.h"

namespace {

using Bytes = std::vector<uint8_t>;
using codecs::cTGAparser;
using qmtest::MemHost;

Bytes Header(int type, int w, int h, int depth, int descriptor = 0, int mapType = 0, int first = 0, int mapLen = 0,
             int entrySize = 0) {
  return {0,
          static_cast<uint8_t>(mapType),
          static_cast<uint8_t>(type),
          static_cast<uint8_t>(first),
          static_cast<uint8_t>(first >> 8),
          static_cast<uint8_t>(mapLen),
          static_cast<uint8_t>(mapLen >> 8),
          static_cast<uint8_t>(entrySize),
          0, 0, 0, 0,
          static_cast<uint8_t>(w),
          static_cast<uint8_t>(w >> 8),
          static_cast<uint8_t>(h),
          static_cast<uint8_t>(h >> 8),
          static_cast<uint8_t>(depth),
          static_cast<uint8_t>(descriptor)};
}

Bytes Footer(int32_t extensionOffset = 0, bool lower = false) {
  Bytes f(26, 0);
  std::memcpy(f.data(), &extensionOffset, 4);
  std::memcpy(f.data() + 8, lower ? "truevision-xfile." : "TRUEVISION-XFILE.", 17);
  return f;
}

Bytes operator+(const Bytes& a, const Bytes& b) {
  Bytes r(a.size() + b.size());
  std::copy(a.begin(), a.end(), r.begin());
  std::copy(b.begin(), b.end(), r.begin() + static_cast<long>(a.size()));
  return r;
}

struct Loaded {
  bool ok;
  MemHost host;
};
Loaded Load(const Bytes& tga) {
  Loaded l{};
  l.ok = cTGAparser().LoadStream(tga, l.host);
  return l;
}

std::vector<int> Px(MemHost& h, int x, int y) {
  const uint8_t* p = h.Pixel(x, y);
  return {p[0], p[1], p[2], p[3]};
}

TEST(TgaReader, Validation) {
  EXPECT_FALSE(Load(Header(2, 1, 1, 24)).ok);  // 18 bytes
  for (int type : {0, 32, 33}) EXPECT_FALSE(Load(Header(type, 1, 1, 24) + Bytes(3)).ok) << type;
  EXPECT_FALSE(Load(Header(2, 0, 1, 24) + Bytes(3)).ok);
  EXPECT_FALSE(Load(Header(1, 1, 1, 16, 0, 1, 0, 1, 24) + Bytes(5)).ok);  // colour-mapped at 16 bits
  EXPECT_FALSE(Load(Header(2, 65535, 65535, 32) + Bytes(100)).ok);         // length rule, no overflow
  // A raw 24-bit 10 x 10 picture needs 318 bytes, 344 with a footer.
  EXPECT_FALSE(Load(Header(2, 10, 10, 24) + Bytes(299)).ok);
  EXPECT_TRUE(Load(Header(2, 10, 10, 24) + Bytes(300)).ok);
  EXPECT_FALSE(Load(Header(2, 10, 10, 24) + Bytes(299) + Footer()).ok);
  EXPECT_FALSE(Load(Header(2, 10, 10, 24) + Bytes(299) + Footer(0, true)).ok);  // lower-case footer counts
  EXPECT_TRUE(Load(Header(2, 10, 10, 24) + Bytes(300) + Footer()).ok);
}

TEST(TgaReader, Orientation) {
  // Stored pixels 1, 2 (first row), 3, 4 (second row) as 24-bit blue values.
  const Bytes px = {1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0};
  struct Case {
    int descriptor;
    int topLeft, topRight, bottomLeft, bottomRight;
  } cases[] = {{0, 3, 4, 1, 2}, {32, 1, 2, 3, 4}, {16, 4, 3, 2, 1}, {48, 2, 1, 4, 3}};
  for (const Case& c : cases) {
    for (int type : {2, 10}) {
      Bytes data = type == 2 ? px : Bytes{1, 1, 0, 0, 2, 0, 0, 1, 3, 0, 0, 4, 0, 0};
      Loaded l = Load(Header(type, 2, 2, 24, c.descriptor) + data);
      ASSERT_TRUE(l.ok) << c.descriptor << " type " << type;
      EXPECT_EQ(l.host.Pixel(0, 0)[0], c.topLeft);
      EXPECT_EQ(l.host.Pixel(1, 0)[0], c.topRight);
      EXPECT_EQ(l.host.Pixel(0, 1)[0], c.bottomLeft);
      EXPECT_EQ(l.host.Pixel(1, 1)[0], c.bottomRight);
      EXPECT_EQ(l.host.ImageType(), codecs::imgTGA);
      EXPECT_EQ(l.host.Alpha(), codecs::AlphaNone);
      EXPECT_EQ(l.host.Pixel(0, 0)[3], 255);
    }
  }
}

TEST(TgaReader, SixteenBitAlpha) {
  const Bytes px = {0xFF, 0x7F, 0xFF, 0xFF};
  // Trusted (one attribute bit, no footer): FF 7F opaque white, FF FF transparent.
  Loaded t = Load(Header(2, 2, 1, 16, 1) + px);
  ASSERT_TRUE(t.ok);
  EXPECT_EQ(Px(t.host, 0, 0), (std::vector<int>{255, 255, 255, 255}));
  EXPECT_EQ(Px(t.host, 1, 0), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(t.host.Alpha(), codecs::AlphaSimple);
  // No attribute bits: opaque; the right-to-left flag alone is not an alpha bit.
  for (int descriptor : {0, 16}) {
    Loaded o = Load(Header(2, 2, 1, 16, descriptor) + px);
    ASSERT_TRUE(o.ok);
    EXPECT_EQ(o.host.Alpha(), codecs::AlphaNone) << descriptor;
  }
  // Grey type 3 at 16 bits reads as 15-bit colour: 5-bit fields widened.
  Loaded g = Load(Header(3, 1, 1, 16) + Bytes{0x01, 0x7A}  /* blue 1, green 16, red 30 */);
  ASSERT_TRUE(g.ok);
  EXPECT_EQ(Px(g.host, 0, 0), (std::vector<int>{9, 128, 246, 255}));
}

TEST(TgaReader, ExtensionAreaDecidesTrust) {
  const Bytes px = {0xFF, 0x7F, 0xFF, 0xFF};
  for (int attributes : {2, 3, 4}) {
    Bytes file = Header(2, 2, 1, 16, 1) + px;
    const int32_t ext = static_cast<int32_t>(file.size());
    Bytes area(495, 0);
    area[0] = 495 & 0xFF;
    area[1] = 495 >> 8;
    area[494] = static_cast<uint8_t>(attributes);
    file = file + area + Footer(ext);
    Loaded l = Load(file);
    ASSERT_TRUE(l.ok);
    EXPECT_EQ(l.host.Alpha(), attributes > 2 ? codecs::AlphaSimple : codecs::AlphaNone) << attributes;
  }
}

TEST(TgaReader, ThirtyTwoBits) {
  // Straight alpha is premultiplied; all-zero alpha loads opaque.
  Loaded s = Load(Header(2, 2, 1, 32) + Bytes{200, 100, 50, 128, 1, 2, 3, 255});
  ASSERT_TRUE(s.ok);
  EXPECT_EQ(Px(s.host, 0, 0), (std::vector<int>{200 * 128 / 255, 100 * 128 / 255, 50 * 128 / 255, 128}));
  EXPECT_EQ(s.host.Alpha(), codecs::AlphaComplex);
  Loaded z = Load(Header(2, 2, 1, 32) + Bytes{9, 8, 7, 0, 1, 2, 3, 0});
  ASSERT_TRUE(z.ok);
  EXPECT_EQ(Px(z.host, 0, 0), (std::vector<int>{9, 8, 7, 255}));
  EXPECT_EQ(z.host.Alpha(), codecs::AlphaNone);
  // Already premultiplied pixels stay as they are.
  Loaded p = Load(Header(2, 1, 1, 32) + Bytes{10, 20, 30, 40});
  EXPECT_EQ(Px(p.host, 0, 0), (std::vector<int>{10, 20, 30, 40}));
}

TEST(TgaReader, ColourMaps) {
  // First entry index 2, three 24-bit entries: values 2..4 take them, 0 and 1 are black.
  const Bytes map = {10, 0, 0, 20, 0, 0, 30, 0, 0};
  Loaded l = Load(Header(1, 5, 1, 8, 0, 1, 2, 3, 24) + map + Bytes{0, 1, 2, 3, 4});
  ASSERT_TRUE(l.ok);
  EXPECT_EQ(Px(l.host, 0, 0), (std::vector<int>{0, 0, 0, 255}));
  EXPECT_EQ(l.host.Pixel(2, 0)[0], 10);
  EXPECT_EQ(l.host.Pixel(4, 0)[0], 30);
  // Run-length rows: a run that ends exactly at the row's end loads; one past it fails.
  Loaded ok = Load(Header(9, 5, 1, 8, 0, 1, 2, 3, 24) + map + Bytes{0x00, 2, 0x83, 3});
  ASSERT_TRUE(ok.ok);
  EXPECT_EQ(ok.host.Pixel(4, 0)[0], 20);
  MemHost host;
  host.InitializeDIB(1, 1);
  EXPECT_FALSE(cTGAparser().LoadStream(Header(9, 5, 1, 8, 0, 1, 2, 3, 24) + map + Bytes{0x02, 2, 2, 2, 0x84, 3, 0, 0}, host));
  EXPECT_EQ(host.Handle(), 0u);
}

TEST(TgaReader, DamagedRunLengthData) {
  // A stream cut inside a packet, and a run of 5 two pixels before the row's end.
  EXPECT_FALSE(Load(Header(10, 4, 2, 24) + Bytes{0x83, 1, 2, 3, 0x02, 1, 2}).ok);
  EXPECT_FALSE(Load(Header(10, 6, 1, 24) + Bytes{0x03, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 0x84, 5, 5, 5}).ok);
  // A 30-byte file claiming 30000 x 30000 is refused before anything is allocated.
  EXPECT_FALSE(Load(Header(10, 30000, 30000, 32) + Bytes(12)).ok);
}

}  // namespace

namespace {

// Every image type in both origins: a 3 x 2 picture whose pixel (x, y) is grey 10 + 40x + 100y.
TEST(TgaReader, EveryTypeInBothOrigins) {
  auto grey = [](int x, int y) { return static_cast<uint8_t>(10 + 40 * x + 100 * y); };
  for (int type : {1, 2, 3, 9, 10, 11}) {
    for (int descriptor : {0, 32}) {
      const bool mapped = type == 1 || type == 9, rle = type >= 9;
      const int bpp = type == 2 || type == 10 ? 3 : 1;
      Bytes map;
      if (mapped)
        for (int i = 0; i < 256; ++i) map.insert(map.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i)});
      Bytes data;
      for (int row = 0; row < 2; ++row) {
        const int y = descriptor & 32 ? row : 1 - row;  // stored rows from the top or the bottom
        if (rle) data.push_back(0x02);                    // one raw packet of three
        for (int x = 0; x < 3; ++x)
          for (int k = 0; k < bpp; ++k) data.push_back(grey(x, y));
      }
      Bytes file = Header(type, 3, 2, bpp * 8, descriptor, mapped ? 1 : 0, 0, mapped ? 256 : 0, mapped ? 24 : 0);
      file = file + map + data;
      Loaded l = Load(file);
      ASSERT_TRUE(l.ok) << "type " << type << " descriptor " << descriptor;
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
          EXPECT_EQ(Px(l.host, x, y), (std::vector<int>{grey(x, y), grey(x, y), grey(x, y), 255}))
              << "type " << type << " descriptor " << descriptor << " at " << x << "," << y;
    }
  }
}

}  // namespace
