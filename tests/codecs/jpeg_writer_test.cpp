/*
 * Encodes pictures from memory as JPEG and checks the result in two ways: fixed byte positions for
 * the headers and tables, and a decoder for the pixels, where tolerances or PSNR allow for the
 * loss. The Huffman and quantisation steps are also called directly. Pictures reach the writer
 * premultiplied and are laid over the fill colour, which is black unless a test passes another.
 */
#include "codecs/jpeg_writer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/test_env.h"
#include "writer_test_util.h"

using codecs::cJPGWriter;
using qmtest::MemHost;
using wtest::BGRA;

namespace {

std::vector<uint8_t> Save(const MemHost& host, uint8_t quality, uint32_t fill = 0) {
  std::vector<uint8_t> out;
  EXPECT_TRUE(cJPGWriter().SaveAsJPG("", out, &host, quality, fill));
  return out;
}

// A smooth picture with edges and some texture.
void Photo(MemHost& host, int32_t w, int32_t h) {
  // Red takes a 60-unit wave around 128 plus or minus 30 by 16-pixel tile, staying within 38 to
  // 218; green climbs and wraps at 256, which adds hard edges.
  wtest::Fill(host, w, h, [](int x, int y) {
    const double v = 128 + 60 * std::sin(x * 0.07) * std::cos(y * 0.05);
    const uint8_t r = uint8_t(std::clamp(v + ((x / 16 + y / 16) % 2 ? 30 : -30), 0.0, 255.0));
    const uint8_t g = uint8_t((x * 3 + y) & 255);
    const uint8_t b = uint8_t(std::clamp(255 - v, 0.0, 255.0));
    return BGRA(b, g, r, 255);
  });
}

// Turns the host's B, G, R order around with 2 - c. Higher is better; identical pictures give a
// zero error and so infinity.
double Psnr(const MemHost& host, const wtest::Decoded& d) {
  double sum = 0;
  for (int y = 0; y < d.height; ++y)
    for (int x = 0; x < d.width; ++x) {
      const uint8_t* p = const_cast<MemHost&>(host).Pixel(x, y);
      const uint8_t* q = d.at(x, y);
      for (int c = 0; c < 3; ++c) {
        const double e = double(p[2 - c]) - q[c];
        sum += e * e;
      }
    }
  const double mse = sum / (3.0 * d.width * d.height);
  return 10 * std::log10(255.0 * 255.0 / mse);
}

}  // namespace

TEST(JpegWriterTest, HeaderBytes) {
  MemHost host;
  wtest::Fill(host, 20, 10, [](int x, int y) { return BGRA(uint8_t(x * 10), uint8_t(y * 20), 50, 255); });
  const auto file = Save(host, 70);
  const std::vector<uint8_t> start = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0x4A, 0x46, 0x49, 0x46, 0x00, 0x01, 0x01,
                                      0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0xFF, 0xDB, 0x00, 0x43, 0x00};
  ASSERT_GT(file.size(), 200u);
  EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 25), start);
  // Luminance at quality 70 in zigzag order.
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + 25, file.begin() + 31), (std::vector<uint8_t>{10, 7, 8, 9, 8, 6}));
  // The first table's 64 values end at 25 + 64 = 89; this one's end at 94 + 64 = 158, where the
  // frame header starts.
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + 89, file.begin() + 94), (std::vector<uint8_t>{0xFF, 0xDB, 0, 0x43, 1}));
  // Height 10 comes before width 20. Each component has sampling 0x11, so colour is not subsampled
  // by default.
  const std::vector<uint8_t> sof = {0xFF, 0xC0, 0, 0x11, 8, 0, 10, 0, 20, 3, 1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1};
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + 158, file.begin() + 177), sof);
  // Four DHT segments, then the scan header.
  size_t p = 177;
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(file[p], 0xFF);
    ASSERT_EQ(file[p + 1], 0xC4);
    // The length counts its own two bytes but not the marker. The tables are fitted to the
    // picture, so the scan header has no fixed offset.
    p += 2 + (file[p + 2] << 8 | file[p + 3]);
  }
  const std::vector<uint8_t> sos = {0xFF, 0xDA, 0, 0x0C, 3, 1, 0, 2, 0x11, 3, 0x11, 0, 0x3F, 0};
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + p, file.begin() + p + 14), sos);
  EXPECT_EQ(file[file.size() - 2], 0xFF);
  EXPECT_EQ(file.back(), 0xD9);
}

TEST(JpegWriterTest, QualityTables) {
  cJPGWriter w;
  struct Case {
    uint8_t quality;
    std::vector<int16_t> first;
  };
  // Above 100 the values are 1, the smallest divisor there is, and quality 1 runs into the ceiling
  // of 255 that a byte sets.
  for (const Case& c : {Case{70, {10, 7, 8, 9, 8, 6}}, Case{50, {16, 12, 12, 14, 12, 10}}, Case{101, {1, 1, 1, 1, 1, 1}},
                        Case{255, {1, 1, 1, 1, 1, 1}}, Case{1, {255, 255, 255, 255, 255, 255}}}) {
    w.SetQuality(c.quality);
    EXPECT_EQ(std::vector<int16_t>(w.QuantTable(0).begin(), w.QuantTable(0).begin() + 6), c.first) << int(c.quality);
  }
  MemHost host;
  wtest::Fill(host, 2, 2, [](int, int) { return BGRA(1, 2, 3, 255); });
  std::vector<uint8_t> out;
  EXPECT_FALSE(cJPGWriter().SaveAsJPG("", out, &host, 0, 0));
  EXPECT_THROW(w.SetSamplingFactors(0, 1, 1, 1, 1, 1), codecs::JpegError);
}

TEST(JpegWriterTest, FlatGreyDecodesExactly) {
  MemHost host;
  // Grey 128 becomes 0 after the level shift, so all coefficients are 0 and quantisation loses
  // nothing.
  wtest::Fill(host, 16, 16, [](int, int) { return BGRA(128, 128, 128, 255); });
  const auto file = Save(host, 70);
  wtest::Decoded d;
  int warnings = -1;
  ASSERT_TRUE(wtest::DecodeJpeg(file, d, &warnings));
  EXPECT_EQ(warnings, 0);
  for (size_t i = 0; i < d.rgba.size(); i += 4) ASSERT_EQ(d.rgba[i], 128);
  // The luminance DC table holds the one symbol 0 (a one-bit code): FF C4 00 14 00, BITS, 00.
  const std::vector<uint8_t> dht = {0xFF, 0xC4, 0x00, 0x14, 0x00, 1, 0, 0, 0, 0, 0, 0, 0,
                                    0,    0,    0,    0,    0,    0, 0, 0, 0x00};
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + 177, file.begin() + 177 + 22), dht);
}

TEST(JpegWriterTest, EdgesAndTransparency) {
  MemHost one;
  wtest::Fill(one, 1, 1, [](int, int) { return BGRA(0, 0, 0, 0); });
  wtest::Decoded d;
  ASSERT_TRUE(wtest::DecodeJpeg(Save(one, 90, 0xFFFFFF), d));
  EXPECT_EQ(d.width, 1);
  EXPECT_EQ(d.height, 1);
  EXPECT_NEAR(d.at(0, 0)[0], 255, 2);

  MemHost nine;
  // Column 8 stands alone in the second block, whose other seven columns lie outside the picture;
  // bad padding there would bleed into it.
  wtest::Fill(nine, 9, 3, [](int x, int) { return x == 8 ? BGRA(0, 0, 250, 255) : BGRA(20, 20, 20, 255); });
  ASSERT_TRUE(wtest::DecodeJpeg(Save(nine, 95), d));
  EXPECT_EQ(d.width, 9);
  EXPECT_NEAR(d.at(8, 1)[0], 250, 4);
  EXPECT_NEAR(d.at(0, 1)[0], 20, 4);

  MemHost half;
  wtest::Fill(half, 8, 8, [](int, int) { return BGRA(0, 0, 100, 128); });
  ASSERT_TRUE(wtest::DecodeJpeg(Save(half, 100, 0x0000FF), d));
  // 100 + 255 * 127 / 255 = 227 red over a red fill.
  EXPECT_NEAR(d.at(4, 4)[0], 227, 3);
}

TEST(JpegWriterTest, QualityBoundsPsnrAndSize) {
  MemHost host;
  Photo(host, 200, 150);
  struct Bound {
    uint8_t quality;
    double minPsnr;
  };
  size_t lastSize = 0;
  for (const Bound& b : {Bound{30, 28.0}, Bound{70, 32.0}, Bound{95, 38.0}}) {
    const auto file = Save(host, b.quality);
    wtest::Decoded d;
    int warnings = -1;
    ASSERT_TRUE(wtest::DecodeJpeg(file, d, &warnings));
    EXPECT_EQ(warnings, 0);
    EXPECT_GT(Psnr(host, d), b.minPsnr) << int(b.quality);
    EXPECT_GT(file.size(), lastSize);
    lastSize = file.size();
  }
}

TEST(JpegWriterTest, OptimalHuffmanTieRules) {
  cJPGWriter::HuffTable t;
  std::array<int32_t, 257> counts{};
  // Three equal counts would fit in one 1-bit and two 2-bit codes, but the code of all ones must
  // stay free: so 00, 01 and 10, with 11 unused.
  counts[1] = counts[2] = counts[3] = 5;
  cJPGWriter::BuildOptimalHuffman(t, counts);
  EXPECT_EQ(t.bits[2], 3);
  EXPECT_EQ(t.huffval, (std::vector<uint8_t>{1, 2, 3}));
  // Building clears the counts, and the later cases rely on it: they set their own entries and
  // expect zeros elsewhere.
  for (int32_t c : counts) EXPECT_EQ(c, 0);
  cJPGWriter::BuildHuffmanCodes(t, 11);
  EXPECT_EQ(t.code[1], 0);
  EXPECT_EQ(t.code[3], 2);
  EXPECT_EQ(t.mask[3], 2);

  // One symbol: a one-bit code 0.
  counts[0] = 40;
  cJPGWriter::BuildOptimalHuffman(t, counts);
  cJPGWriter::BuildHuffmanCodes(t, 11);
  EXPECT_EQ(t.bits[1], 1);
  EXPECT_EQ(t.code[0], 0);

  // Skewed counts force lengths above 16 that are folded back.
  for (int i = 0; i < 30; ++i) counts[i] = 1 << std::min(i, 30);
  // Doubling counts make a chain about as deep as there are symbols, while a JPEG code has at most
  // 16 bits. The lengths must be cut without losing one of the 30 symbols.
  cJPGWriter::BuildOptimalHuffman(t, counts);
  int total = 0;
  for (int l = 1; l <= 16; ++l) total += t.bits[l];
  EXPECT_EQ(total, 30);
  EXPECT_NO_THROW(cJPGWriter::BuildHuffmanCodes(t, 255));

  cJPGWriter::HuffTable empty;
  EXPECT_THROW(cJPGWriter::BuildHuffmanCodes(empty, 255), codecs::JpegError);
}

TEST(JpegWriterTest, ByteStuffingDecodes) {
  // Saturated noise produces many 0xFF bytes in the entropy-coded data.
  MemHost host;
  uint32_t seed = 1;
  wtest::Fill(host, 64, 64, [&](int, int) {
    seed = seed * 1103515245u + 12345u;
    return BGRA(uint8_t(seed >> 24), uint8_t(seed >> 16), uint8_t(seed >> 8), 255);
  });
  const auto file = Save(host, 100);
  wtest::Decoded d;
  int warnings = -1;
  // An 0xFF in the data without its 0 behind it would read as a marker, and show up here as
  // warnings or below as a low PSNR.
  ASSERT_TRUE(wtest::DecodeJpeg(file, d, &warnings));
  EXPECT_EQ(warnings, 0);
  EXPECT_GT(Psnr(host, d), 40.0);
}

TEST(JpegWriterTest, FileModeAndRepeatability) {
  const auto dir = qmtest::MakeTempDir("jpeg");
  MemHost host;
  Photo(host, 33, 17);
  std::vector<uint8_t> unused;
  ASSERT_TRUE(cJPGWriter().SaveAsJPG((dir / "a.jpg").string(), unused, &host, 70, 0));
  // With a path the bytes go to the file and the vector stays untouched.
  EXPECT_TRUE(unused.empty());
  EXPECT_EQ(wtest::ReadFile(dir / "a.jpg"), Save(host, 70));
  EXPECT_FALSE(cJPGWriter().SaveAsJPG((dir / "a.jpg").string(), unused, &host, 0, 0));
  EXPECT_EQ(wtest::ReadFile(dir / "a.jpg"), Save(host, 70));  // a failed save keeps the old file
  MemHost empty;
  // A host without a picture and a missing host are both refused by a false return, not an
  // exception.
  EXPECT_FALSE(cJPGWriter().SaveAsJPG("", unused, &empty, 70, 0));
  EXPECT_FALSE(cJPGWriter().SaveAsJPG("", unused, nullptr, 70, 0));
}
