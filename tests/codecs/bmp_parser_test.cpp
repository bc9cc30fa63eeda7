/*
 * Tests writing pictures as BMP files, reading them back and converting picture objects or bitmap
 * handles into 32-bit hosts. Fakes stand in for the platform where a test needs to know which
 * route the parser took, and later tests use the real platform. Those later tests load one file
 * twice, once through the platform as it is and once through wrappers that hide its faster
 * drawing, and require identical results. Host pixels are stored blue, green, red, alpha, with the
 * bottom row first, which is why byte indices differ from Qt's red-first order.
 */
#include "codecs/bmp_parser.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <cstring>
#include <random>
#include <string>

#include "support/test_env.h"
#include "writer_test_util.h"

using codecs::BitmapRecord;
using codecs::BmpPlatform;
using codecs::cBMPparser;
using codecs::Host;
using codecs::StdPicture;
using qmtest::MemHost;
using wtest::BGRA;

namespace {

// A picture object that paints a rectangle of its frame as GDI would (alpha 0).
class FakePicture : public StdPicture {
 public:
  // Columns from paintedColumns onwards are left untouched by Render, which lets a test tell drawn
  // pixels from undrawn ones.
  FakePicture(int32_t type, int32_t widthPx, int32_t heightPx, int32_t paintedColumns)
      : type_(type), w_(widthPx), h_(heightPx), painted_(paintedColumns) {}
  int32_t Type() const override { return type_; }
  // Sizes are reported in hundredths of a millimetre at 96 pixels an inch. Integer division cuts 4
  // pixels to 105 units, and converting back gives 3.97, which must be rounded to recover 4.
  int32_t Width() const override { return w_ * 2540 / 96; }
  int32_t Height() const override { return h_ * 2540 / 96; }
  uintptr_t Handle() const override { return 1; }
  // The position and source arguments are ignored: drawing starts at the first pixel of the
  // buffer, and rows are taken to be exactly cx pixels long.
  bool Render(Host& target, int32_t, int32_t, int32_t cx, int32_t cy, int32_t, int32_t, int32_t, int32_t) override {
    for (int32_t y = 0; y < cy; ++y)
      for (int32_t x = 0; x < std::min(cx, painted_); ++x) {
        uint8_t* p = target.BitsPointer() + (static_cast<size_t>(y) * cx + x) * 4;
        p[0] = 10, p[1] = 20, p[2] = 30, p[3] = 0;
      }
    return true;
  }

 private:
  int32_t type_, w_, h_, painted_;
};

// Answers the parser's platform calls from a bitmap record that the test sets, and counts uses of
// the picture loader so that a test can prove whether it was needed.
class FakePlatform : public BmpPlatform {
 public:
  bool GetObjectA(uintptr_t, BitmapRecord& record) const override {
    record = bitmap;
    // A record without a positive width counts as no bitmap at all, so the call reports failure.
    return bitmap.bmWidth > 0;
  }
  // Zero rows copied means this way of fetching pixels yields nothing, so the pixels seen in the
  // tests come from another call.
  int32_t GetDIBits32(uintptr_t, int32_t, Host&) const override { return 0; }
  bool BitBltToHost(uintptr_t, int32_t, int32_t, Host& target) const override {
    // The fourth byte of each pixel becomes 0x40 too, so a later alpha of 255 shows that the
    // parser set it.
    std::memset(target.BitsPointer(), 0x40, static_cast<size_t>(target.scanWidth()) * target.Height());
    return true;
  }
  std::unique_ptr<StdPicture> ArrayToStdPicture(const uint8_t*, size_t) const override {
    ++loaderCalls;
    return std::make_unique<FakePicture>(1, 2, 2, 2);
  }
  BitmapRecord bitmap;
  // Mutable because the loader method that counts is const.
  mutable int loaderCalls = 0;
};

// An empty file name sends the bytes to the vector instead of a file. The null platform shows that
// saving needs no platform calls.
std::vector<uint8_t> Save(const MemHost& host, bool keep32, uint32_t fill) {
  std::vector<uint8_t> out;
  EXPECT_TRUE(cBMPparser(nullptr).SaveAsBMP(host, "", out, keep32, fill));
  return out;
}

// Reads four bytes with the lowest first. The top byte is widened to unsigned before the shift,
// since shifting it as an int could reach the sign bit.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t{b[at + 3]} << 24);
}

}  // namespace

TEST(BmpWriterTest, OpaqueThreeByTwoIs78Bytes) {
  MemHost host;
  wtest::Fill(host, 3, 2, [](int x, int y) { return BGRA(uint8_t(x), uint8_t(y), 9, 255); });
  // An opaque picture has no alpha worth keeping, so both settings must give the same 24-bit file.
  for (bool keep32 : {false, true}) {
    const auto file = Save(host, keep32, 0);
    // Three pixels take 9 bytes, padded to 12 a row; two rows make 24, and the 54 header bytes
    // bring the total to 78.
    ASSERT_EQ(file.size(), 78u);
    const std::vector<uint8_t> header = {0x42, 0x4D, 0x4E, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0, 0x28, 0, 0, 0, 3,
                                         0,    0,    0,    2, 0, 0, 0, 1, 0, 0x18, 0, 0, 0, 0, 0, 0x18, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 38), header);
    for (size_t i = 38; i < 54; ++i) EXPECT_EQ(file[i], 0);
    // Bottom row first: the picture's row 1.
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 54, file.begin() + 66),
              (std::vector<uint8_t>{0, 1, 9, 1, 1, 9, 2, 1, 9, 0, 0, 0}));
    wtest::Decoded d;
    ASSERT_TRUE(wtest::DecodeQt(file, "BMP", d));
    // The decoded pixel is red first, so index 0 holds the 9 written as red and index 2 the blue
    // value, equal to x.
    EXPECT_EQ(d.at(2, 0)[0], 9);
    EXPECT_EQ(d.at(2, 0)[2], 2);
  }
}

TEST(BmpWriterTest, TransparencyFlattenedOrKept) {
  MemHost host;
  wtest::Fill(host, 2, 1, [](int x, int) { return x ? BGRA(0, 0, 0, 0) : BGRA(40, 0, 100, 128); });
  const auto flat = Save(host, false, 255);
  EXPECT_EQ(flat[28], 24);
  // Colours are already multiplied by alpha, so red is 100 plus 255 * 127 / 255, which is 227, and
  // blue stays 40. The fill value 255 is pure red, as the transparent pixel shows.
  EXPECT_EQ(std::vector<uint8_t>(flat.begin() + 54, flat.begin() + 60), (std::vector<uint8_t>{40, 0, 227, 0, 0, 255}));
  const auto kept = Save(host, true, 255);
  EXPECT_EQ(kept[28], 32);
  ASSERT_EQ(kept.size(), 54u + 8);
  // When alpha is kept the fill colour is not mixed in, and the premultiplied bytes are stored
  // unchanged.
  EXPECT_EQ(std::vector<uint8_t>(kept.begin() + 54, kept.end()), (std::vector<uint8_t>{40, 0, 100, 128, 0, 0, 0, 0}));
  EXPECT_EQ(U32(kept, 6), 0u);
  EXPECT_EQ(U32(kept, 2), kept.size());
}

TEST(BmpWriterTest, FullyTransparentPictureGetsTheFillColour) {
  MemHost host;
  // Nothing is painted after the buffer is made, so the fill colour alone decides the result.
  host.InitializeDIB(2, 2);
  const auto file = Save(host, false, 255);
  EXPECT_EQ(file[28], 24);
  EXPECT_EQ(file[54 + 2], 255);
  EXPECT_EQ(file[54 + 0], 0);
}

TEST(BmpWriterTest, FileModeMatchesBufferAndFailsCleanly) {
  const auto dir = qmtest::MakeTempDir("bmp");
  MemHost host;
  wtest::Fill(host, 5, 5, [](int x, int y) { return BGRA(uint8_t(x * y), 1, 2, 255); });
  std::vector<uint8_t> unused;
  ASSERT_TRUE(cBMPparser(nullptr).SaveAsBMP(host, (dir / "a.bmp").string(), unused, false, 0));
  // Writing to a file leaves the caller's vector alone.
  EXPECT_TRUE(unused.empty());
  EXPECT_EQ(wtest::ReadFile(dir / "a.bmp"), Save(host, false, 0));
  // The folder "no" was never created, so the file can't be opened and the save has to report
  // failure.
  EXPECT_FALSE(cBMPparser(nullptr).SaveAsBMP(host, (dir / "no" / "a.bmp").string(), unused, false, 0));
  MemHost empty;
  EXPECT_FALSE(cBMPparser(nullptr).SaveAsBMP(empty, "", unused, false, 0));
}

TEST(BmpReaderTest, ThirtyTwoBitBottomUpAndTopDown) {
  MemHost source;
  // The middle column is fully transparent, because a wholly opaque picture would be written with
  // 24 bits and miss the 32-bit reader.
  wtest::Fill(source, 3, 2, [](int x, int y) { return x == 1 ? BGRA(0, 0, 0, 0) : BGRA(uint8_t(x * 50), uint8_t(y * 60), 5, 255); });
  auto file = Save(source, true, 0);
  ASSERT_EQ(file[28], 32);
  for (bool topDown : {false, true}) {
    std::vector<uint8_t> data = file;
    if (topDown) {
      const int32_t h = -2;
      // A negative height marks rows stored top first. It is copied bytewise because offset 22 is
      // not a multiple of four.
      std::memcpy(&data[22], &h, 4);
      std::vector<uint8_t> rows(data.begin() + 54, data.end());
      // Each row is 3 * 4 = 12 bytes without padding, so swapping the two blocks at 54 and 66
      // keeps the picture the same while the height's sign changes.
      std::copy(rows.begin() + 12, rows.end(), data.begin() + 54);
      std::copy(rows.begin(), rows.begin() + 12, data.begin() + 66);
    }
    MemHost host;
    FakePlatform platform;
    ASSERT_TRUE(cBMPparser(&platform).LoadStream(data, host));
    // No loader call means that the parser read the pixels itself.
    EXPECT_EQ(platform.loaderCalls, 0);
    EXPECT_EQ(host.Width(), 3);
    EXPECT_EQ(host.Height(), 2);
    EXPECT_EQ(host.Pixel(2, 1)[0], 100);
    EXPECT_EQ(host.Pixel(2, 1)[1], 60);
    // Every alpha value here is either 0 or 255, with nothing in between.
    EXPECT_EQ(host.Alpha(), codecs::AlphaSimple);
    EXPECT_EQ(host.ImageType(), codecs::imgBmpPARGB);
  }
}

TEST(BmpReaderTest, ZeroSizeAndShortDataAndOtherDepths) {
  MemHost source;
  wtest::Fill(source, 3, 2, [](int, int) { return BGRA(1, 2, 3, 0x80); });
  const auto file = Save(source, true, 0);
  // Offsets 18 and 22 hold the width and the height. A zero in either is refused at once, without
  // trying the loader.
  for (int32_t field : {18, 22}) {
    std::vector<uint8_t> data = file;
    std::memset(&data[field], 0, 4);
    MemHost host;
    FakePlatform platform;
    EXPECT_FALSE(cBMPparser(&platform).LoadStream(data, host));
    EXPECT_EQ(platform.loaderCalls, 0);
  }
  {
    // One pixel is missing, so the parser can't take the rows directly and hands the data to the
    // loader, whose result is made opaque.
    std::vector<uint8_t> shortData(file.begin(), file.end() - 4);
    MemHost host;
    FakePlatform platform;
    EXPECT_TRUE(cBMPparser(&platform).LoadStream(shortData, host));
    EXPECT_EQ(platform.loaderCalls, 1);
    EXPECT_EQ(host.ImageType(), codecs::imgBitmap);
    EXPECT_EQ(host.Alpha(), codecs::AlphaNone);
    EXPECT_EQ(host.Pixel(0, 0)[3], 255);
  }
  {
    MemHost opaque;
    wtest::Fill(opaque, 3, 2, [](int, int) { return BGRA(1, 2, 3, 255); });
    MemHost host;
    FakePlatform platform;
    // This file has 24 bits a pixel, which also goes through the loader even though its data is
    // complete.
    EXPECT_TRUE(cBMPparser(&platform).LoadStream(Save(opaque, false, 0), host));
    EXPECT_EQ(platform.loaderCalls, 1);
  }
}

TEST(BmpConvertTest, HandleAndPictureForms) {
  FakePlatform platform;
  cBMPparser parser(&platform);
  MemHost host;
  // With neither a picture nor a handle there is nothing to convert.
  EXPECT_FALSE(parser.ConvertstdPicTo32bpp(nullptr, 0, host, 0));

  // A 32 bpp DIB section whose fourth bytes are all 0 loads opaque.
  std::vector<uint8_t> bits(2 * 2 * 4, 0);
  bits[0] = 77;
  // The bits pointer is borrowed from the local vector, which must outlive the conversion below.
  platform.bitmap = BitmapRecord{0, 2, 2, 8, 1, 32, bits.data()};
  ASSERT_TRUE(parser.ConvertstdPicTo32bpp(nullptr, 5, host, 0));
  EXPECT_EQ(host.Alpha(), codecs::AlphaNone);
  EXPECT_EQ(host.ImageType(), codecs::imgBitmap);
  EXPECT_EQ(host.BitsPointer()[0], 77);
  EXPECT_EQ(host.BitsPointer()[3], 255);

  // Another depth is drawn and made opaque.
  platform.bitmap = BitmapRecord{0, 3, -2, 12, 1, 24, nullptr};
  ASSERT_TRUE(parser.ConvertstdPicTo32bpp(nullptr, 5, host, 0));
  EXPECT_EQ(host.Height(), 2);
  EXPECT_EQ(host.Pixel(1, 1)[0], 0x40);
  EXPECT_EQ(host.Pixel(1, 1)[3], 255);

  // The metafile rule: what the picture did not draw becomes transparent.
  FakePicture half(codecs::imgEMF, 4, 2, 2);
  ASSERT_TRUE(parser.ConvertstdPicTo32bpp(&half, 0, host, 0));
  EXPECT_EQ(host.Width(), 4);
  EXPECT_EQ(host.Alpha(), codecs::AlphaSimple);
  EXPECT_EQ(host.ImageType(), codecs::imgEMF);
  // Render wrote alpha 0 here, yet the pixel counts as drawn and ends opaque.
  EXPECT_EQ(host.Pixel(0, 0)[3], 255);
  EXPECT_EQ(host.Pixel(0, 0)[2], 30);
  EXPECT_EQ(host.Pixel(3, 0)[3], 0);
  EXPECT_EQ(host.Pixel(3, 0)[0], 0);
  FakePicture whole(codecs::imgWMF, 4, 2, 4);
  ASSERT_TRUE(parser.ConvertstdPicTo32bpp(&whole, 0, host, 0));
  // All four columns are painted, so no transparent pixel is left and the alpha kind changes to
  // none.
  EXPECT_EQ(host.Alpha(), codecs::AlphaNone);
  FakePicture none(0, 4, 2, 4);
  // Type 0 is refused even though this picture could be drawn.
  EXPECT_FALSE(parser.ConvertstdPicTo32bpp(&none, 0, host, 0));
}

TEST(BmpConvertTest, HimetricToPixels) {
  // Unit conversion works without a platform.
  cBMPparser parser(nullptr);
  EXPECT_EQ(parser.HimetricToPixels(2540, true), 96);
  EXPECT_EQ(parser.HimetricToPixels(26, true), 1);  // 0.98 rounds to 1
  EXPECT_EQ(parser.HimetricToPixels(0, false), 0);
}

TEST(BmpReaderTest, OtherDepthsThroughThePictureLoader) {
  MemHost source;
  // Seven pixels take 21 bytes, so each stored row carries three bytes of padding that the reader
  // has to skip.
  wtest::Fill(source, 7, 5, [](int x, int y) { return BGRA(uint8_t(x * 30), uint8_t(y * 50), 99, 255); });
  const auto file = Save(source, false, 0);
  ASSERT_EQ(file[28], 24);
  MemHost host;
  ASSERT_TRUE(cBMPparser().LoadStream(file, host));
  EXPECT_EQ(host.ImageType(), codecs::imgBitmap);
  EXPECT_EQ(host.Alpha(), codecs::AlphaNone);
  wtest::Decoded qt;
  ASSERT_TRUE(wtest::DecodeQt(file, "BMP", qt));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) {
      // Index 0 is blue in the host but red in the decoded picture, so the two ends are compared
      // crosswise.
      EXPECT_EQ(host.Pixel(x, y)[0], qt.at(x, y)[2]);
      EXPECT_EQ(host.Pixel(x, y)[1], qt.at(x, y)[1]);
      EXPECT_EQ(host.Pixel(x, y)[2], qt.at(x, y)[0]);
      EXPECT_EQ(host.Pixel(x, y)[3], 255);
    }
  MemHost none;
  EXPECT_FALSE(cBMPparser().LoadStream(std::vector<uint8_t>(100, 0x11), none));
}

namespace {

// The platform's pictures with their one-pass opaque drawing taken away: the plain path
// (draw, then make every pixel opaque) that the one pass must equal.
class PlainPicture : public StdPicture {
 public:
  // Takes ownership of the wrapped picture. Only the five methods below are forwarded, so whatever
  // else StdPicture offers is answered by its base version.
  explicit PlainPicture(std::unique_ptr<StdPicture> inner) : inner_(std::move(inner)) {}
  int32_t Type() const override { return inner_->Type(); }
  int32_t Width() const override { return inner_->Width(); }
  int32_t Height() const override { return inner_->Height(); }
  uintptr_t Handle() const override { return inner_->Handle(); }
  bool Render(Host& t, int32_t x, int32_t y, int32_t cx, int32_t cy, int32_t xs, int32_t ys, int32_t cxs,
              int32_t cys) override {
    return inner_->Render(t, x, y, cx, cy, xs, ys, cxs, cys);
  }

 private:
  std::unique_ptr<StdPicture> inner_;
};

class PlainPlatform : public BmpPlatform {
 public:
  bool GetObjectA(uintptr_t b, BitmapRecord& r) const override { return real_->GetObjectA(b, r); }
  int32_t GetDIBits32(uintptr_t b, int32_t rows, Host& t) const override { return real_->GetDIBits32(b, rows, t); }
  bool BitBltToHost(uintptr_t b, int32_t w, int32_t h, Host& t) const override { return real_->BitBltToHost(b, w, h, t); }
  std::unique_ptr<StdPicture> ArrayToStdPicture(const uint8_t* data, size_t size) const override {
    auto p = real_->ArrayToStdPicture(data, size);
    // A refused file must stay a null pointer; wrapping it would give a picture whose methods call
    // through null.
    return p ? std::make_unique<PlainPicture>(std::move(p)) : nullptr;
  }

 private:
  const BmpPlatform* real_ = codecs::GdiBmpPlatform();
};

void Add16(std::vector<uint8_t>& b, uint32_t v) { b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8)); }
// The low half goes first, so 0x12345678 is stored as 78 56 34 12.
void Add32(std::vector<uint8_t>& b, uint32_t v) { Add16(b, v & 0xFFFF), Add16(b, v >> 16); }

// A BMP with a 40-byte header, bit-field masks when given, a palette and the pixel bytes.
std::vector<uint8_t> BmpFile(int32_t w, int32_t h, uint16_t bpp, uint32_t compression, size_t colours,
                             const std::vector<uint8_t>& pixels, const std::vector<uint32_t>& masks = {}) {
  std::vector<uint8_t> b = {'B', 'M'};
  // Pixels start after the 14-byte and 40-byte headers, the masks and the palette: 200 colours and
  // no masks give 54 + 800 = 854.
  const uint32_t off = static_cast<uint32_t>(14 + 40 + 4 * masks.size() + 4 * colours);
  Add32(b, off + static_cast<uint32_t>(pixels.size())), Add32(b, 0), Add32(b, off);
  Add32(b, 40), Add32(b, static_cast<uint32_t>(w)), Add32(b, static_cast<uint32_t>(h)), Add16(b, 1), Add16(b, bpp);
  Add32(b, compression), Add32(b, static_cast<uint32_t>(pixels.size())), Add32(b, 2835), Add32(b, 2835);
  Add32(b, static_cast<uint32_t>(colours)), Add32(b, 0);
  for (uint32_t m : masks) Add32(b, m);
  // The multiplier is odd, so no two entries share a colour and a wrong palette index shows up as
  // a wrong pixel. The mask keeps the unused fourth byte 0.
  for (size_t i = 0; i < colours; ++i) Add32(b, static_cast<uint32_t>(i * 0x030507 + 0x102030) & 0xFFFFFF);
  b.insert(b.end(), pixels.begin(), pixels.end());
  return b;
}

// Rows of `stride` bytes of a varied pattern.
std::vector<uint8_t> Pattern(size_t bytes) {
  std::vector<uint8_t> v(bytes);
  // The shifted term changes the values from one block of 256 bytes to the next, so a row read
  // from the wrong place does not match by chance of repetition. Byte 8, for example, is 296 + 1,
  // stored as 41.
  for (size_t i = 0; i < bytes; ++i) v[i] = static_cast<uint8_t>(i * 37 + (i >> 3));
  return v;
}

std::vector<uint8_t> JpegFile() {
  QImage image(13, 7, QImage::Format_RGB32);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 13; ++x) image.setPixel(x, y, qRgb(x * 19, y * 33, 200 - x * y));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter(&buffer, "jpeg").write(image);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// The file through the reader as it is and on the plain path: both refuse it, or both give
// the same size, pixels, alpha kind and image type.
::testing::AssertionResult LoadsAsThePlainPathDoes(const std::vector<uint8_t>& file, const std::string& name) {
  const PlainPlatform plain;
  MemHost fast, slow;
  const bool loaded = cBMPparser().LoadStream(file, fast);
  // The second load runs whatever the first returned, so a file accepted by one path and refused
  // by the other is reported.
  if (loaded != cBMPparser(&plain).LoadStream(file, slow))
    return ::testing::AssertionFailure() << name << ": loaded on one path only";
  // Refusal on both paths counts as equal, so a caller that needs a picture must check loading
  // separately.
  if (!loaded) return ::testing::AssertionSuccess();
  if (fast.Width() != slow.Width() || fast.Height() != slow.Height())
    return ::testing::AssertionFailure() << name << ": sizes differ";
  if (fast.ImageType() != slow.ImageType() || fast.Alpha() != slow.Alpha())
    return ::testing::AssertionFailure() << name << ": image type or alpha kind differ";
  const size_t bytes = static_cast<size_t>(fast.scanWidth()) * fast.Height();
  // Compares single bytes, but names the pixel in the message: at width 13, byte 60 belongs to
  // pixel 15, which is column 2 of the second row from the bottom.
  for (size_t i = 0; i < bytes; ++i)
    if (fast.BitsPointer()[i] != slow.BitsPointer()[i])
      return ::testing::AssertionFailure() << name << ": pixel " << i / 4 % fast.Width() << ","
                                           << i / 4 / fast.Width() << " (from the bottom) differs";
  return ::testing::AssertionSuccess();
}

}  // namespace

// Pictures of every depth drawn opaque in one pass come out as the plain drawing followed by
// the opacity pass leaves them: the same pixels, alpha kind and image type. Run-length
// pictures that leave pixels unreached and a 32-bit bit-field picture (kept on the plain
// path, its alpha its own) are among them.
TEST(BmpReaderTest, OnePassOpaqueDrawingEqualsThePlainPath) {
  // Thirteen pixels make padding necessary at most depths: stored rows take 4, 8, 16, 28, 40 and
  // 52 bytes for 1, 4, 8, 16, 24 and 32 bits.
  const int32_t w = 13, h = 7;
  const std::vector<uint8_t> rle8 = {3, 7, 0, 5, 1, 2, 3, 4, 200, 0, 0, 4, 9, 0, 0, 2, 3, 1, 2, 250, 0, 0,
                                     13, 4, 0, 0, 0, 1};
  const std::vector<uint8_t> rle4 = {5, 0x12, 0, 3, 0x34, 0x50, 0, 0, 13, 0x6F, 0, 0, 0, 2, 2, 1, 4, 0x77, 0, 1};
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
  };
  const Case cases[] = {
      {"1 bit", BmpFile(w, h, 1, 0, 2, Pattern(4 * h))},
      {"4 bit", BmpFile(w, h, 4, 0, 16, Pattern(8 * h))},
      {"8 bit, 200 colours", BmpFile(w, h, 8, 0, 200, Pattern(16 * h))},
      {"RLE8 with a delta and unreached pixels", BmpFile(w, h, 8, 1, 256, rle8)},
      {"RLE4", BmpFile(w, h, 4, 2, 16, rle4)},
      {"16 bit", BmpFile(w, h, 16, 0, 0, Pattern(28 * h))},
      {"24 bit", BmpFile(w, h, 24, 0, 0, Pattern(40 * h))},
      {"32 bit bit fields", BmpFile(w, h, 32, 3, 0, Pattern(52 * h), {0xFF0000, 0xFF00, 0xFF})},
      {"JPEG", JpegFile()},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(LoadsAsThePlainPathDoes(c.file, c.name));
    MemHost fast;
    // Loaded once more because the comparison also passes when both paths refuse the file.
    ASSERT_TRUE(cBMPparser().LoadStream(c.file, fast));
    EXPECT_EQ(fast.Pixel(w - 1, h - 1)[3], 255) << c.name;
  }
}

// Run-length data of every kind at random (runs and absolute runs past the row's end,
// deltas, ends of line, an early end of the bitmap, data cut short, indices beyond the
// colour table) in pictures of odd and even sizes: decoded straight into the host (whose
// bytes start as 0xA5 there, so every byte must be written) they give what the loader's
// bitmap gives on the plain path, or both refuse.
TEST(BmpReaderTest, RunLengthPicturesStraightIntoTheHostEqualThePlainPath) {
  // The seed is fixed and the generator's sequence is set by the C++ standard, so a failing round
  // fails again on the next run.
  std::mt19937 rng(5);
  // The result is cut to a byte, so n may be at most 256.
  const auto any = [&](uint32_t n) { return static_cast<uint8_t>(rng() % n); };
  for (int round = 0; round < 400; ++round) {
    // Odd rounds use 4 bits a pixel and even rounds 8, giving 200 of each.
    const bool four = round & 1;
    const int32_t w = 1 + any(40), h = 1 + any(9);
    std::vector<uint8_t> data;
    for (int c = any(50); c > 0; --c) {
      switch (any(8)) {
        case 0: case 1: case 2:
          // A run is 1 to w + 8 pixels long, so it can pass the row's end even when it starts the
          // row. Commas keep the random draws in a fixed order.
          data.push_back(static_cast<uint8_t>(1 + any(static_cast<uint32_t>(w + 8)))), data.push_back(any(256));
          break;
        case 3: case 4: {
          // Literal runs start at 3, because 0, 1 and 2 after a zero byte mean end of line, end of
          // bitmap and a move.
          const uint8_t n = static_cast<uint8_t>(3 + any(static_cast<uint32_t>(w + 6)));
          // Two 4-bit pixels share a byte: 5 pixels take 3 bytes, and the odd count then gets a
          // padding byte.
          const int bytes = four ? (n + 1) / 2 : n;
          data.push_back(0), data.push_back(n);
          for (int k = 0; k < bytes; ++k) data.push_back(any(256));
          if (bytes & 1) data.push_back(0);
          break;
        }
        case 5: data.push_back(0), data.push_back(0); break;
        // Moves ahead by up to 5 columns and 2 rows, leaving the skipped pixels without data.
        case 6: data.push_back(0), data.push_back(2), data.push_back(any(6)), data.push_back(any(3)); break;
        default:
          // The end mark is written in a quarter of these cases, and records may still follow it.
          if (any(4) == 0) data.push_back(0), data.push_back(1);
      }
    }
    // The new length is below the old one, so at least one byte is lost and a record can be split.
    if (any(4) == 0 && !data.empty()) data.resize(rng() % data.size());
    // The palette is often shorter than the range of random indices, so some pixels name colours
    // it does not have.
    const size_t colours = four ? 1 + any(16) : 1 + rng() % 256;
    const auto file = BmpFile(w, h, four ? 4 : 8, four ? 2 : 1, colours, data);
    ASSERT_TRUE(LoadsAsThePlainPathDoes(file, "round " + std::to_string(round)));
  }
}
