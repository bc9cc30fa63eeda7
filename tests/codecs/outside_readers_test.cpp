// The TGA and ICO readers against Qt's readers of the same files: the TGA writer's output
// (raw and run-length, 24 and 32 bits) and icons written by Qt's icon writer.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <random>

#include "codecs/ico_reader.h"
#include "codecs/tga_reader.h"
#include "codecs/tga_writer.h"
#include "support/mem_host.h"

namespace {

using Bytes = std::vector<uint8_t>;
using qmtest::MemHost;

// A picture with flat areas (for runs), gradients and, when `alpha`, partial alpha.
void Fill(MemHost& h, int w, int hgt, bool alpha, uint32_t seed) {
  std::mt19937 rng(seed);
  h.InitializeDIB(w, hgt);
  for (int y = 0; y < hgt; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = h.Pixel(x, y);
      const bool flat = x < w / 2;
      const uint8_t a = !alpha ? 255 : flat ? 128 : static_cast<uint8_t>((x * 37 + y * 11) % 256);
      const uint8_t r = flat ? 200 : static_cast<uint8_t>(x * 9 + rng() % 3), g = flat ? 10 : static_cast<uint8_t>(y * 7),
                    b = flat ? 90 : static_cast<uint8_t>(rng());
      p[0] = static_cast<uint8_t>(b * a / 255);
      p[1] = static_cast<uint8_t>(g * a / 255);
      p[2] = static_cast<uint8_t>(r * a / 255);
      p[3] = a;
    }
  h.SetAlpha(alpha ? codecs::AlphaComplex : codecs::AlphaNone);
}

// Qt's decoding as premultiplied B, G, R, A, top-down.
Bytes QtPixels(const Bytes& file, const char* format, int& w, int& h) {
  QImage image;
  if (!image.loadFromData(file.data(), static_cast<int>(file.size()), format)) return {};
  image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  w = image.width();
  h = image.height();
  Bytes out;
  for (int y = 0; y < h; ++y) {
    const uint8_t* line = image.constScanLine(y);
    out.insert(out.end(), line, line + 4 * w);
  }
  return out;
}

Bytes HostPixels(MemHost& h) {
  Bytes out;
  for (int y = 0; y < h.Height(); ++y)
    for (int x = 0; x < h.Width(); ++x) out.insert(out.end(), h.Pixel(x, y), h.Pixel(x, y) + 4);
  return out;
}

// Premultiplied round trips may differ by one step between two decoders' rounding.
void ExpectClose(const Bytes& a, const Bytes& b, const std::string& what) {
  ASSERT_EQ(a.size(), b.size()) << what;
  int worst = 0;
  for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
  EXPECT_LE(worst, 1) << what;
}

// Qt reads uncompressed TGA only: the run-length file must then decode to exactly the
// pixels of its uncompressed twin.
TEST(OutsideReaders, TgaWriterOutputEqualsQt) {
  for (bool alpha : {false, true}) {
    MemHost source;
    Fill(source, 37, 23, alpha, 5);
    Bytes raw, rle;
    ASSERT_TRUE(codecs::cTGAwriter().SaveAsTGA(std::string(), raw, &source, false, false, false));
    ASSERT_TRUE(codecs::cTGAwriter().SaveAsTGA(std::string(), rle, &source, false, true, false));
    ASSERT_EQ(rle[2], 10);
    int w = 0, h = 0;
    const Bytes qt = QtPixels(raw, "TGA", w, h);
    ASSERT_FALSE(qt.empty());
    MemHost ours, oursRle;
    ASSERT_TRUE(codecs::cTGAparser().LoadStream(raw, ours));
    ASSERT_TRUE(codecs::cTGAparser().LoadStream(rle, oursRle));
    EXPECT_EQ(ours.ImageType(), codecs::imgTGA);
    ExpectClose(HostPixels(ours), qt, "alpha " + std::to_string(alpha));
    EXPECT_EQ(HostPixels(oursRle), HostPixels(ours));
    if (!alpha) {
      EXPECT_EQ(HostPixels(ours), HostPixels(source));
    }
  }
}

TEST(OutsideReaders, QtIconsEqualQt) {
  for (bool alpha : {false, true}) {
    MemHost source;
    Fill(source, 32, 32, alpha, 9);
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 32; ++y) std::memcpy(image.scanLine(y), source.Pixel(0, y), 4 * 32);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "ICO"));
    const Bytes file(data.begin(), data.end());
    int w = 0, h = 0;
    const Bytes qt = QtPixels(file, "ICO", w, h);
    ASSERT_EQ(w, 32);
    MemHost ours;
    codecs::cICOparser p;
    ASSERT_TRUE(p.LoadStream(file, 32, 32, &ours));
    ASSERT_NE(ours.Handle(), 0u);
    ExpectClose(HostPixels(ours), qt, "alpha " + std::to_string(alpha));
  }
}

}  // namespace
