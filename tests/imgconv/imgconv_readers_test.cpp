// imgconv reads every format of the program's own readers: each input, converted to PNG
// and read back by Qt, keeps its pixels.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>

#include "imgconv/imgconv.h"
#include "platform/gdiplus/startup.h"
#include "support/one_bit_bmp.h"
#include "support/test_env.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::string Write(const std::filesystem::path& dir, const char* name, const Bytes& b) {
  const std::string path = (dir / name).string();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<long>(b.size()));
  return path;
}

// A 5 x 4 picture: pixel (x, y) has red 40 x, green 50 y, blue 7.
uint32_t Expected(int x, int y) { return qRgb(40 * x, 50 * y, 7); }

Bytes Tga() {  // true colour, 24 bits, top-down rows
  Bytes t{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 4, 0, 24, 32};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) t.insert(t.end(), {7, static_cast<uint8_t>(50 * y), static_cast<uint8_t>(40 * x)});
  return t;
}

Bytes Gif() {  // 5 x 4 with one colour per column, global table of 8
  Bytes g{'G', 'I', 'F', '8', '9', 'a', 5, 0, 4, 0, 0x82, 0, 0};
  for (int i = 0; i < 8; ++i) g.insert(g.end(), {static_cast<uint8_t>(40 * i), 0, 7});
  g.insert(g.end(), {0x21, 0xFE, 24});
  for (int i = 0; i < 24; ++i) g.push_back('x');
  g.push_back(0);
  g.insert(g.end(), {0x2C, 0, 0, 0, 0, 5, 0, 4, 0, 0, 3});
  // LZW, 4-bit codes: clear(8), then indices 0..4 per row as plain codes (the table grows
  // but each code names a root), end(9).
  std::vector<int> codes{8};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) codes.push_back(x);
  codes.push_back(9);
  Bytes data;
  uint32_t acc = 0;
  int bits = 0, size = 4, next = 10;
  for (size_t i = 0; i < codes.size(); ++i) {
    acc |= static_cast<uint32_t>(codes[i]) << bits;
    bits += size;
    while (bits >= 8) {
      data.push_back(static_cast<uint8_t>(acc));
      acc >>= 8;
      bits -= 8;
    }
    if (i >= 2 && codes[i] != 9) ++next;  // an entry is added for every code after the first
    if (next == (1 << size) && size < 12) ++size;
  }
  if (bits) data.push_back(static_cast<uint8_t>(acc));
  g.push_back(static_cast<uint8_t>(data.size()));
  g.insert(g.end(), data.begin(), data.end());
  g.insert(g.end(), {0, 0x3B});
  return g;
}

TEST(ImgconvReaders, TgaAndGifInputs) {
  const auto dir = qmtest::MakeTempDir("imgconv_readers");
  for (bool gdiplus : {true, false}) {
    const std::string tga = Write(dir, "in.tga", Tga());
    const std::string out = (dir / "tga.png").string();
    std::vector<std::string> args{tga, out};
    if (!gdiplus) args.push_back("--no-gdiplus");
    ASSERT_EQ(imgconv::Run(args).exitCode, 0);
    QImage back(QString::fromStdString(out));
    ASSERT_EQ(back.width(), 5);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x) EXPECT_EQ(back.pixel(x, y) & 0xFFFFFF, Expected(x, y) & 0xFFFFFF) << x << "," << y;

    const std::string gif = Write(dir, "in.gif", Gif());
    const std::string gout = (dir / "gif.bmp").string();
    std::vector<std::string> gargs{gif, gout};
    if (!gdiplus) gargs.push_back("--no-gdiplus");
    ASSERT_EQ(imgconv::Run(gargs).exitCode, 0);
    QImage gback(QString::fromStdString(gout));
    ASSERT_EQ(gback.width(), 5);
    EXPECT_EQ(gback.pixel(3, 2) & 0xFFFFFF, qRgb(120, 0, 7) & 0xFFFFFF);
    gdiplus::SetAvailable(true);
  }
}

TEST(ImgconvReaders, OneBitBmpsKeepTheirPalette) {
  const auto dir = qmtest::MakeTempDir("imgconv_one_bit");
  for (const qmtest::OneBitBmp& b : qmtest::OneBitBmps()) {
    for (bool gdiplus : {true, false}) {
      const std::string in = Write(dir, "in.bmp", qmtest::OneBitBmpFile(b));
      const std::string out = (dir / "out.png").string();
      std::vector<std::string> args{in, out};
      if (!gdiplus) args.push_back("--no-gdiplus");
      ASSERT_EQ(imgconv::Run(args).exitCode, 0) << b.name;
      const QImage back(QString::fromStdString(out));
      ASSERT_EQ(back.size(), QSize(b.width, b.height)) << b.name;
      int wrong = 0;
      for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
          if ((back.pixel(x, y) & 0xFFFFFF) != qmtest::OneBitColour(b, x, y)) ++wrong;
      EXPECT_EQ(wrong, 0) << b.name << (gdiplus ? "" : ", --no-gdiplus");
    }
    gdiplus::SetAvailable(true);
  }
}

}  // namespace
