#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <cstring>
#include <functional>

#include "imaging/handle_check.h"
#include "platform/gdi/gdi.h"
#include "platform/ole/loader.h"
#include "platform/ole/picture.h"
#include "platform/ole/stream.h"

namespace ole {
namespace {

using Bytes = std::vector<uint8_t>;

void Put32(Bytes& b, uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i))); }
void Put16(Bytes& b, uint16_t v) { b.push_back(v & 0xFF); b.push_back(v >> 8); }

// A BMP file with a 40-byte header, `colours` palette entries and the given pixel bytes.
Bytes Bmp(int32_t w, int32_t h, uint16_t bpp, uint32_t compression, const std::vector<uint32_t>& palette,
          const Bytes& pixels) {
  Bytes b = {'B', 'M'};
  const uint32_t off = 14 + 40 + 4 * static_cast<uint32_t>(palette.size());
  Put32(b, off + static_cast<uint32_t>(pixels.size()));
  Put32(b, 0);
  Put32(b, off);
  Put32(b, 40); Put32(b, static_cast<uint32_t>(w)); Put32(b, static_cast<uint32_t>(h)); Put16(b, 1); Put16(b, bpp);
  Put32(b, compression); Put32(b, 0); Put32(b, 0); Put32(b, 0);
  Put32(b, static_cast<uint32_t>(palette.size())); Put32(b, 0);
  for (uint32_t c : palette) Put32(b, c);
  b.insert(b.end(), pixels.begin(), pixels.end());
  return b;
}

// Colour of pixel (x, y from the top) of a picture's bitmap.
uint32_t PixelOf(const PicturePtr& p, int32_t x, int32_t y) {
  const gdi::HDC dc = gdi::CreateCompatibleDC(0);
  const gdi::HGDIOBJ old = gdi::SelectObject(dc, p->Handle());
  const uint32_t c = gdi::GetPixel(dc, x, y);
  gdi::SelectObject(dc, old);
  gdi::DeleteDC(dc);
  return c;
}

using PictureLoader = qmtest::HandleCheckedTest;

TEST_F(PictureLoader, DecodesBmpOfEveryDepth) {
  const uint32_t red = 0xFF0000, green = 0x00FF00;  // RGBQUAD as a little-endian value
  struct Case {
    const char* name;
    Bytes file;
    int bpp;
  };
  const Case cases[] = {
      {"1 bit", Bmp(2, 1, 1, 0, {red, green}, {0x40, 0, 0, 0}), 1},
      {"4 bit", Bmp(2, 1, 4, 0, {red, green}, {0x01, 0, 0, 0}), 4},
      {"8 bit", Bmp(2, 1, 8, 0, {red, green}, {0, 1, 0, 0}), 8},
      {"RLE8", Bmp(2, 1, 8, 1, {red, green}, {1, 0, 1, 1, 0, 1}), 8},
      {"RLE4", Bmp(2, 1, 4, 2, {red, green}, {2, 0x01, 0, 1}), 4},
      {"16 bit 555", Bmp(2, 1, 16, 0, {}, {0x00, 0x7C, 0xE0, 0x03}), 24},
      {"24 bit", Bmp(2, 1, 24, 0, {}, {0, 0, 255, 0, 255, 0, 0, 0}), 24},
      {"32 bit", Bmp(2, 1, 32, 0, {}, {0, 0, 255, 0, 0, 255, 0, 0}), 32},
  };
  for (const Case& c : cases) {
    PicturePtr p = LoadPictureFromBytes(c.file.data(), c.file.size());
    ASSERT_TRUE(p) << c.name;
    gdi::BITMAP bm;
    gdi::GetObject(p->Handle(), &bm);
    EXPECT_EQ(bm.bmBitsPixel, c.bpp) << c.name;
    EXPECT_EQ(PixelOf(p, 0, 0), gdi::RGB(255, 0, 0)) << c.name;
    EXPECT_EQ(PixelOf(p, 1, 0), gdi::RGB(0, 255, 0)) << c.name;
  }
}

TEST_F(PictureLoader, TopDownBmpComesOutBottomUp) {
  // Two rows, top row red then bottom row green, stored top-down.
  Bytes file = Bmp(1, -2, 24, 0, {}, {0, 0, 255, 0, 0, 255, 0, 0});
  PicturePtr p = LoadPictureFromBytes(file.data(), file.size());
  ASSERT_TRUE(p);
  EXPECT_TRUE(gdi::IsBottomUp(p->Handle()));
  EXPECT_EQ(PixelOf(p, 0, 0), gdi::RGB(255, 0, 0));
  EXPECT_EQ(PixelOf(p, 0, 1), gdi::RGB(0, 255, 0));
}

TEST_F(PictureLoader, RefusesMalformedData) {
  Bytes truncated = Bmp(4, 4, 24, 0, {}, Bytes(10, 0));
  EXPECT_FALSE(LoadPictureFromBytes(truncated.data(), truncated.size()));
  Bytes huge = Bmp(100000, 100000, 24, 0, {}, {});
  EXPECT_FALSE(LoadPictureFromBytes(huge.data(), huge.size()));
  Bytes png = {0x89, 'P', 'N', 'G', 13, 10, 26, 10};
  EXPECT_FALSE(LoadPictureFromBytes(png.data(), png.size()));
  EXPECT_FALSE(LoadPictureFromBytes(nullptr, 0));
}

// Run-length data of a picture: rows from `row(y)` (bottom first), each ended by an
// end-of-line, then the end-of-bitmap.
Bytes RleRows(int32_t rows, const std::function<Bytes(int32_t)>& row) {
  Bytes d;
  for (int32_t y = 0; y < rows; ++y) {
    const Bytes r = row(y);
    d.insert(d.end(), r.begin(), r.end());
    d.insert(d.end(), {0, 0});
  }
  d.insert(d.end(), {0, 1});
  return d;
}

TEST_F(PictureLoader, RunLengthPictureNoLargerThanItsDataCanCover) {
  const uint32_t red = 0xFF0000, green = 0x00FF00;
  // Dense: 1020 x 40, every row four runs of 255, the top row green, the others red.
  Bytes dense = Bmp(1020, 40, 8, 1, {red, green}, RleRows(40, [](int32_t y) {
    const uint8_t v = y == 39 ? 1 : 0;
    return Bytes{255, v, 255, v, 255, v, 255, v};
  }));
  PicturePtr p = LoadPictureFromBytes(dense.data(), dense.size());
  ASSERT_TRUE(p) << "a fully drawn picture";
  EXPECT_EQ(PixelOf(p, 0, 0), gdi::RGB(0, 255, 0));
  EXPECT_EQ(PixelOf(p, 1019, 0), gdi::RGB(0, 255, 0));
  EXPECT_EQ(PixelOf(p, 1019, 1), gdi::RGB(255, 0, 0));
  EXPECT_EQ(PixelOf(p, 0, 39), gdi::RGB(255, 0, 0));

  // Sparse: 4000 x 60 of nothing but end-of-lines (about 2000 pixels a byte) still loads,
  // in both run-length forms; its pixels are index 0.
  for (uint16_t bpp : {uint16_t{8}, uint16_t{4}}) {
    Bytes blank = Bmp(4000, 60, bpp, bpp == 8 ? 1 : 2, {green, red}, RleRows(60, [](int32_t) { return Bytes{}; }));
    p = LoadPictureFromBytes(blank.data(), blank.size());
    ASSERT_TRUE(p) << bpp;
    EXPECT_EQ(PixelOf(p, 3999, 59), gdi::RGB(0, 255, 0));
  }

  // A header claiming 16 M pixels over a few bytes of commands is refused; so is one whose
  // data offset lies past the end.
  for (uint16_t bpp : {uint16_t{8}, uint16_t{4}}) {
    Bytes tiny = Bmp(4096, 4096, bpp, bpp == 8 ? 1 : 2, {red}, {0, 0, 2, 1, 0, 0, 0, 1});
    EXPECT_FALSE(LoadPictureFromBytes(tiny.data(), tiny.size())) << bpp;
  }
  Bytes past = Bmp(2, 1, 8, 1, {red}, {2, 0, 0, 1});
  past[10] = static_cast<uint8_t>(past.size());
  EXPECT_FALSE(LoadPictureFromBytes(past.data(), past.size()));
}

TEST_F(PictureLoader, Rle8RunsAndAbsoluteRunsAreCutAtTheRowEnd) {
  // Palette index i is the colour (i, 0, 0); what lies past the width is dropped, and a
  // delta moves on from wherever the cut run would have ended.
  std::vector<uint32_t> palette;
  for (uint32_t i = 0; i < 256; ++i) palette.push_back(i << 16);
  const int32_t w = 7, h = 4;
  const Bytes data = {
      5, 10, 4, 11,           // row 0: a run that goes past the end by 2
      0, 0,                   // end of line
      0, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0,  // row 1: an absolute run of 9 (padded), cut at 7
      0, 0,
      3, 20, 0, 2, 2, 1,      // row 2: 3 pixels, then a delta of 2 right and 1 up
      2, 21,                  // row 3 from column 5: 2 pixels
      0, 2, 9, 0, 1, 22,      // a delta past the end of the row: nothing drawn
      0, 1};
  const Bytes file = Bmp(w, h, 8, 1, palette, data);
  PicturePtr p = LoadPictureFromBytes(file.data(), file.size());
  ASSERT_TRUE(p);
  const uint8_t expect[h][w] = {
      {10, 10, 10, 10, 10, 11, 11}, {1, 2, 3, 4, 5, 6, 7}, {20, 20, 20, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 21, 21}};
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      EXPECT_EQ(PixelOf(p, x, h - 1 - y), gdi::RGB(expect[y][x], 0, 0)) << "column " << x << " row " << y << " from the bottom";

  // Straight into opaque 32-bit pixels: the same colours, every pixel written; other BMPs
  // are not asked for memory, and refused memory gives false.
  std::vector<uint32_t> pixels;
  ASSERT_TRUE(DecodeRunLengthBmpOpaque(file.data(), file.size(), [&](int32_t bw, int32_t bh) {
    EXPECT_EQ(bw, w);
    EXPECT_EQ(bh, h);
    pixels.assign(static_cast<size_t>(w * h), 0xA5A5A5A5u);
    return reinterpret_cast<uint8_t*>(pixels.data());
  }));
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      EXPECT_EQ(pixels[static_cast<size_t>(y * w + x)], 0xFF000000u | uint32_t{expect[y][x]} << 16) << x << "," << y;
  EXPECT_FALSE(DecodeRunLengthBmpOpaque(file.data(), file.size(), [](int32_t, int32_t) -> uint8_t* { return nullptr; }));
  bool asked = false;
  const Bytes uncompressed = Bmp(2, 1, 8, 0, palette, {0, 1, 0, 0});
  EXPECT_FALSE(DecodeRunLengthBmpOpaque(uncompressed.data(), uncompressed.size(), [&](int32_t, int32_t) -> uint8_t* {
    asked = true;
    return nullptr;
  }));
  EXPECT_FALSE(asked);
}

TEST_F(PictureLoader, BitFieldMasks) {
  // 5-6-5 masks: red 0xF800, green 0x07E0, then half-way red (16 of 31).
  Bytes rgb565 = Bmp(3, 1, 16, 3, {0xF800, 0x07E0, 0x001F}, {0x00, 0xF8, 0xE0, 0x07, 0x00, 0x80, 0, 0});
  PicturePtr p = LoadPictureFromBytes(rgb565.data(), rgb565.size());
  ASSERT_TRUE(p);
  EXPECT_EQ(PixelOf(p, 0, 0), gdi::RGB(255, 0, 0));
  EXPECT_EQ(PixelOf(p, 1, 0), gdi::RGB(0, 255, 0));
  EXPECT_EQ(PixelOf(p, 2, 0), gdi::RGB(132, 0, 0));
  // A zero mask gives a zero channel.
  Bytes noBlue = Bmp(1, 1, 16, 3, {0xF800, 0x07E0, 0}, {0xFF, 0xFF, 0, 0});
  p = LoadPictureFromBytes(noBlue.data(), noBlue.size());
  ASSERT_TRUE(p);
  EXPECT_EQ(PixelOf(p, 0, 0), gdi::RGB(255, 255, 0));
  // Set bits that are not one run are no mask the format allows.
  Bytes split = Bmp(1, 1, 16, 3, {0xF801, 0x07E0, 0x001E}, {0xFF, 0xFF, 0, 0});
  EXPECT_FALSE(LoadPictureFromBytes(split.data(), split.size()));
}

// A 3 x 2 GIF with a local colour table (indices 0, 1, 2 / 2, 1, 0), LZW minimum code size 2.
Bytes TinyGif(bool interlaced) {
  Bytes g = {'G', 'I', 'F', '8', '9', 'a', 3, 0, 2, 0, 0x80, 0, 0};
  g.insert(g.end(), {9, 9, 9, 9, 9, 9});  // global table of 2 entries (unused)
  g.insert(g.end(), {0x21, 0xFE, 2, 'h', 'i', 0});                    // a comment
  g.insert(g.end(), {0x2C, 0, 0, 0, 0, 3, 0, 2, 0, static_cast<uint8_t>(0x81 | (interlaced ? 0x40 : 0))});
  g.insert(g.end(), {255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0});     // local: red, green, blue, black
  // Codes (3 bits): clear(4) 0 1 2 2 1 0 end(5), each written as a literal, with a clear
  // before the table reaches 8 entries.
  // The width grows to 4 bits once the table holds 8 entries.
  const int codes[] = {4, 0, 1, 2, 4, 2, 1, 0, 5};
  const int widths[] = {3, 3, 3, 3, 4, 3, 3, 3, 4};
  Bytes data;
  uint32_t acc = 0;
  int bits = 0;
  for (int i = 0; i < 9; ++i) {
    acc |= static_cast<uint32_t>(codes[i]) << bits;
    bits += widths[i];
    while (bits >= 8) { data.push_back(acc & 0xFF); acc >>= 8; bits -= 8; }
  }
  if (bits) data.push_back(acc & 0xFF);
  g.push_back(2);
  g.push_back(static_cast<uint8_t>(data.size()));
  g.insert(g.end(), data.begin(), data.end());
  g.insert(g.end(), {0, 0x3B});
  return g;
}

TEST_F(PictureLoader, GifKeepsPaletteIndicesBottomUp) {
  Bytes g = TinyGif(false);
  PicturePtr p = LoadPictureFromBytes(g.data(), g.size());
  ASSERT_TRUE(p);
  gdi::BITMAP bm;
  gdi::GetObject(p->Handle(), &bm);
  EXPECT_EQ(bm.bmBitsPixel, 8);
  EXPECT_EQ(bm.bmWidth, 3);
  const auto* bits = static_cast<const uint8_t*>(bm.bmBits);
  // Memory row 0 is the bottom row (2, 1, 0).
  EXPECT_EQ(bits[0], 2);
  EXPECT_EQ(bits[2], 0);
  EXPECT_EQ(bits[4], 0);
  EXPECT_EQ(bits[6], 2);
  EXPECT_EQ(PixelOf(p, 0, 0), gdi::RGB(255, 0, 0));
  EXPECT_EQ(PixelOf(p, 2, 0), gdi::RGB(0, 0, 255));
  Bytes lower = g;
  std::memcpy(lower.data(), "gif89a", 6);
  EXPECT_TRUE(LoadPictureFromBytes(lower.data(), lower.size())) << "any letter case";
  Bytes gif90 = g;
  gif90[4] = '0';
  EXPECT_FALSE(LoadPictureFromBytes(gif90.data(), gif90.size()));
}

TEST_F(PictureLoader, GifFrameLargerThanItsCodesCanFillIsRefused) {
  // The tiny GIF's two data bytes with a 5000 x 5000 frame: at most five 3-bit codes.
  Bytes g = TinyGif(false);
  const size_t desc = 13 + 6 + 6;
  ASSERT_EQ(g[desc], 0x2C);
  Bytes big = {g.begin(), g.begin() + static_cast<std::ptrdiff_t>(desc + 5)};
  big.insert(big.end(), {0x88, 0x13, 0x88, 0x13, 0});  // 5000 x 5000, no local table
  big.insert(big.end(), {2, 2, 0x44, 0x01, 0, 0x3B});
  EXPECT_FALSE(LoadPictureFromBytes(big.data(), big.size()));
  // Five codes give at most 1 + 2 + 3 + 4 + 5 pixels: a 5 x 3 frame loads (what the
  // codes leave unfilled stays index 0), a 4 x 4 one cannot be filled.
  big[desc + 5] = 5; big[desc + 6] = 0; big[desc + 7] = 3; big[desc + 8] = 0;
  EXPECT_TRUE(LoadPictureFromBytes(big.data(), big.size()));
  big[desc + 5] = 4; big[desc + 7] = 4;
  EXPECT_FALSE(LoadPictureFromBytes(big.data(), big.size()));
}

TEST_F(PictureLoader, JpegBecomesA24BitBitmap) {
  QImage image(8, 4, QImage::Format_RGB32);
  image.fill(QColor(200, 40, 40));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(image.save(&buffer, "JPEG", 95));
  PicturePtr p = LoadPictureFromBytes(reinterpret_cast<const uint8_t*>(bytes.constData()), bytes.size());
  ASSERT_TRUE(p);
  EXPECT_EQ(p->WidthPixels(), 8);
  const uint32_t c = PixelOf(p, 3, 2);
  EXPECT_NEAR(gdi::GetRValue(c), 200, 6);
  EXPECT_NEAR(gdi::GetGValue(c), 40, 6);
}

TEST_F(PictureLoader, RenderDrawsUprightAndFlipped) {
  Bytes file = Bmp(1, 2, 24, 0, {}, {0, 255, 0, 0, 0, 0, 255, 0});  // bottom green, top red
  PicturePtr p = LoadPictureFromBytes(file.data(), file.size());
  ASSERT_TRUE(p);
  gdi::BITMAPINFO info;
  info.bmiHeader.biWidth = 1;
  info.bmiHeader.biHeight = 2;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  const gdi::HBITMAP target = gdi::CreateDIBSection(0, &info, 0, &bits);
  const gdi::HDC dc = gdi::CreateCompatibleDC(0);
  const gdi::HGDIOBJ old = gdi::SelectObject(dc, target);
  ASSERT_TRUE(p->Render(dc, 0, 0, 1, 2, 0, p->Height(), p->Width(), -p->Height()));
  EXPECT_EQ(gdi::GetPixel(dc, 0, 0), gdi::RGB(255, 0, 0));
  EXPECT_EQ(static_cast<uint8_t*>(bits)[7], 0) << "plain drawing leaves alpha 0";
  ASSERT_TRUE(p->Render(dc, 0, 0, 1, 2, 0, 0, p->Width(), p->Height()));
  EXPECT_EQ(gdi::GetPixel(dc, 0, 0), gdi::RGB(0, 255, 0));
  gdi::SelectObject(dc, old);
  gdi::DeleteDC(dc);
  gdi::DeleteObject(target);
}

TEST(Streams, ReadWriteSeek) {
  StreamPtr s = CreateStreamOnHGlobal(nullptr);
  EXPECT_EQ(s->Write("abcdef", 6), 6u);
  EXPECT_TRUE(s->Seek(2, Stream::Begin));
  char out[8] = {};
  EXPECT_EQ(s->Read(out, 8), 4u);
  EXPECT_STREQ(out, "cdef");
  EXPECT_FALSE(s->Seek(-1, Stream::Begin));
  EXPECT_EQ(GetHGlobalFromStream(s)->size(), 6u);
}

}  // namespace
}  // namespace ole

namespace ole {
namespace {

// Every single-byte corruption and every truncation of small BMP and GIF files either
// loads or is refused; nothing is read or written outside the data (the sanitized build
// checks that), and no handle is left behind.
TEST_F(PictureLoader, SurvivesCorruptedAndTruncatedFiles) {
  std::vector<Bytes> seeds = {Bmp(3, 2, 8, 0, {0xFF0000, 0x00FF00}, Bytes(8, 1)),
                              Bmp(5, 3, 4, 2, {0xFF0000, 0x00FF00}, {4, 0x01, 0, 0, 3, 0x10, 0, 2, 1, 1, 0, 1}),
                              Bmp(2, 2, 8, 1, {0xFF0000}, {2, 0, 0, 0, 0, 2, 1, 0, 0, 1}),
                              Bmp(2, 2, 16, 3, {0x7C00, 0x03E0, 0x001F}, Bytes(8, 0x55)), TinyGif(false), TinyGif(true)};
  uint32_t rng = 12345;
  for (const Bytes& seed : seeds) {
    for (size_t cut = 0; cut <= seed.size(); ++cut) {
      Bytes b(seed.begin(), seed.begin() + static_cast<std::ptrdiff_t>(cut));
      LoadPictureFromBytes(b.data(), b.size());
    }
    for (size_t i = 0; i < seed.size(); ++i)
      for (uint8_t v : {uint8_t{0}, uint8_t{0xFF}, uint8_t{0x7F}, uint8_t{0x80}}) {
        Bytes b = seed;
        b[i] = v;
        LoadPictureFromBytes(b.data(), b.size());
      }
    for (int round = 0; round < 300; ++round) {
      Bytes b = seed;
      for (int k = 0; k < 3; ++k) {
        rng = rng * 1103515245u + 12345u;
        b[(rng >> 8) % b.size()] = static_cast<uint8_t>(rng >> 24);
      }
      LoadPictureFromBytes(b.data(), b.size());
    }
  }
}

}  // namespace
}  // namespace ole
