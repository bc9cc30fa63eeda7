/*
 * Tests images and drawing on them: wrapping a caller's pixels, flipping, loading and saving
 * through streams and files, decoding at a reduced size, and drawing with mirroring, smoothing,
 * colour matrices and transforms. Images that the Gdip and Load calls hand out belong to the test
 * and are let go with GdipDisposeImage; their pixels are read as a QImage from Upright, often kept
 * after the image is gone. The decode ceiling and the on/off switch of the layer are shared state,
 * so tests that change them put them back. A Graphics must finish painting before its target is
 * read.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <algorithm>
#include <cstring>

#include "imaging/handle_check.h"
#include "support/test_env.h"
#include "platform/gdi/gdi.h"
#include "platform/gdiplus/graphics.h"
#include "platform/gdiplus/image.h"

namespace gdiplus {
namespace {

using ImageLayer = qmtest::HandleCheckedTest;

TEST_F(ImageLayer, BitmapOverBitsSharesMemoryAndFlipsLazily) {
  // Two rows, bottom-up as the image object stores them: memory row 0 = bottom (red).
  uint32_t bits[2] = {0xFFFF0000u, 0xFF0000FFu};
  GpImage* img = nullptr;
  // The stride is 4 bytes, one pixel per row. The image refers to bits instead of copying them, so
  // the array has to outlive it.
  ASSERT_EQ(GdipCreateBitmapFromScan0(1, 2, 4, PixelFormat32bppPARGB, reinterpret_cast<uint8_t*>(bits), &img), Ok);
  EXPECT_EQ(img->Upright().constBits(), reinterpret_cast<const uchar*>(bits)) << "no copy";
  // A half turn followed by a flip in X amounts to swapping top and bottom, which is what a
  // bottom-up picture needs to appear upright.
  GdipImageRotateFlip(img, Rotate180FlipX);
  const QImage up = img->Upright();
  EXPECT_EQ(up.pixel(0, 0), 0xFF0000FFu) << "flipped vertically: top row first";
  EXPECT_EQ(bits[0], 0xFFFF0000u) << "the caller's pixels are untouched";
  // 6, then 2 relative (=4), then 4 again: back to 6.
  GdipImageRotateFlip(img, RotateNoneFlipX);
  EXPECT_EQ(img->Orientation(), Rotate180FlipNone);
  GdipImageRotateFlip(img, RotateNoneFlipX);
  EXPECT_EQ(img->Orientation(), Rotate180FlipX);
  GdipDisposeImage(img);
}

TEST_F(ImageLayer, EncodersByMimeTypeAndRoundTrip) {
  uint32_t count = 0, size = 0;
  // Two steps: this call gives the count and size that GdipGetImageEncoders is then passed.
  GdipGetImageEncodersSize(&count, &size);
  std::vector<ImageCodecInfo> enc;
  ASSERT_EQ(GdipGetImageEncoders(count, size, &enc), Ok);
  ASSERT_EQ(enc.size(), 2u);
  EXPECT_EQ(enc[0].MimeType, u"image/png");
  // Premultiplied pixels: 0x80800000 is full red at half opacity, since its red may not exceed its
  // alpha.
  uint32_t bits[4] = {0xFF102030u, 0x80800000u, 0, 0xFFFFFFFFu};
  GpImage* img = nullptr;
  GdipCreateBitmapFromScan0(2, 2, 8, PixelFormat32bppPARGB, reinterpret_cast<uint8_t*>(bits), &img);
  auto stream = ole::CreateStreamOnHGlobal(nullptr);
  ASSERT_EQ(GdipSaveImageToStream(img, stream, &enc[0].Clsid, nullptr), Ok);
  GdipDisposeImage(img);
  // Saving leaves the stream at its end, so it is rewound before anything can be read back.
  stream->Seek(0, ole::Stream::Begin);
  GpImage* back = nullptr;
  ASSERT_EQ(GdipLoadImageFromStream(stream, &back), Ok);
  RectF bounds;
  Unit unit;
  GdipGetImageBounds(back, &bounds, &unit);
  EXPECT_EQ(bounds.Width, 2);
  const QImage u = back->Upright();
  EXPECT_EQ(u.pixel(0, 0), 0xFF102030u);
  // PNG stores colours that are not premultiplied, so this pixel is converted on the way out and
  // back; its alpha alone is compared.
  EXPECT_EQ(qAlpha(u.pixel(1, 0)), 0x80);
  GdipDisposeImage(back);
}

TEST_F(ImageLayer, RefusesFormatsThePlatformDoesNotDecode) {
  // A tiny uncompressed TGA: Qt can read it, the platform library cannot.
  const uint8_t tga[] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0, 1, 2, 3};
  auto stream = ole::CreateStreamOnHGlobal(std::make_shared<std::vector<uint8_t>>(tga, tga + sizeof tga));
  GpImage* img = nullptr;
  EXPECT_NE(GdipLoadImageFromStream(stream, &img), Ok);
  // A failed load must not leave a pointer behind that someone might dispose of.
  EXPECT_EQ(img, nullptr);
  EXPECT_EQ(GdipLoadImageFromFile("/no/such/file.png", &img), FileNotFound);
}

TEST_F(ImageLayer, SwitchedOffLayerLoadsNothing) {
  uint32_t px = 0xFFFFFFFFu;
  GpImage* img = nullptr;
  GdipCreateBitmapFromScan0(1, 1, 4, PixelFormat32bppPARGB, reinterpret_cast<uint8_t*>(&px), &img);
  auto stream = ole::CreateStreamOnHGlobal(nullptr);
  std::vector<ImageCodecInfo> enc;
  GdipGetImageEncoders(2, 152, &enc);
  // The stream receives a valid picture while the layer still works, so the refused load below can
  // be put down to the switch alone.
  GdipSaveImageToStream(img, stream, &enc[0].Clsid, nullptr);
  GdipDisposeImage(img);
  stream->Seek(0, ole::Stream::Begin);
  SetAvailable(false);
  Token t = 0;
  EXPECT_NE(GdiplusStartup(&t), Ok);
  EXPECT_NE(GdipLoadImageFromStream(stream, &img), Ok);
  // Switched on again for the tests that follow.
  SetAvailable(true);
}

TEST_F(ImageLayer, GraphicsOnABottomUpDibDrawsUpright) {
  gdi::BITMAPINFO info;
  info.bmiHeader.biWidth = 2;
  info.bmiHeader.biHeight = 2;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  const gdi::HBITMAP dib = gdi::CreateDIBSection(0, &info, 0, &bits);
  const gdi::HDC dc = gdi::CreateCompatibleDC(0);
  const gdi::HGDIOBJ old = gdi::SelectObject(dc, dib);
  {
    // The inner scope ends the Graphics and its painter before the bits are read and before the
    // bitmap leaves the context.
    auto g = CreateGraphicsFromHDC(dc);
    ASSERT_TRUE(g);
    g->Painter().fillRect(QRect(0, 0, 2, 1), QColor(0, 0, 255));  // the top row
  }
  // A row is 2 x 4 = 8 bytes, so memory row 1 starts at byte 8 with blue and has its alpha at byte
  // 11. Byte 0 belongs to the bottom row, which was not painted.
  EXPECT_EQ(static_cast<uint8_t*>(bits)[8], 255) << "memory row 1 is the top row";
  EXPECT_EQ(static_cast<uint8_t*>(bits)[11], 255) << "drawing writes real alpha";
  EXPECT_EQ(static_cast<uint8_t*>(bits)[0], 0);
  gdi::SelectObject(dc, old);
  gdi::DeleteDC(dc);
  gdi::DeleteObject(dib);
}

TEST_F(ImageLayer, DrawImageMirrorsAndAppliesTheColourMatrix) {
  QImage target(2, 1, QImage::Format_ARGB32_Premultiplied);
  target.fill(0);
  QImage src(2, 1, QImage::Format_ARGB32_Premultiplied);
  src.setPixel(0, 0, qRgb(200, 100, 50));
  src.setPixel(1, 0, qRgb(0, 0, 0));
  GpImage img(src);
  Graphics g(&target);
  g.SetInterpolationMode(InterpolationModeNearestNeighbor);
  // From x = 2 with width -2 the picture covers columns 1 and 0 in that order, so source pixel 0
  // ends up in column 1.
  ASSERT_EQ(g.DrawImageRectRect(&img, 2, 0, -2, 1, 0, 0, 2, 1, UnitPixel, nullptr), Ok);
  // Painting must be finished before the target is read.
  g.Painter().end();
  EXPECT_EQ(target.pixel(1, 0), qRgb(200, 100, 50)) << "negative width mirrors";
  GpImageAttributes attr;
  ColorMatrix grey = ColorMatrix::Identity();
  // Row i of the matrix is an input channel and column j an output, so all three outputs get the
  // same sum: 200 x 0.299 + 100 x 0.587 + 50 x 0.114 = 124.2, stored as 124.
  for (int j = 0; j < 3; ++j) { grey.m[0][j] = 0.299f; grey.m[1][j] = 0.587f; grey.m[2][j] = 0.114f; }
  attr.hasMatrix = true;
  attr.matrix = grey;
  const QImage out = ApplyColorMatrix(src, grey);
  EXPECT_EQ(qRed(out.pixel(0, 0)), 124);
  EXPECT_EQ(qBlue(out.pixel(0, 0)), 124);
}

// An opacity on a large picture goes through a table; it must give the bytes of the plain
// per-pixel arithmetic for every channel value under every alpha, even values above their
// alpha, and for opacities that round, clamp or clear.
TEST_F(ImageLayer, OpacityTableGivesThePerPixelBytes) {
  // Each row has one alpha, and red and blue run through all 256 values along it, green too
  // because 7 is odd. Every channel value thus meets every alpha.
  QImage all(512, 256, QImage::Format_ARGB32_Premultiplied);
  for (int a = 0; a < 256; ++a) {
    // Written straight into the row so that colours above their alpha are kept as they are.
    auto* row = reinterpret_cast<QRgb*>(all.scanLine(a));
    for (int x = 0; x < 512; ++x) row[x] = qRgba(x & 255, (x * 7) & 255, 255 - (x & 255), a);  // stored as they are
  }
  for (const float opacity : {0.0f, 1 / 255.0f, 0.3f, 128 / 255.0f, 160 / 255.0f, 1.0f, 1.7f}) {
    ColorMatrix m = ColorMatrix::Identity();
    // The factor from alpha to alpha; with the rest left as identity the matrix is an opacity and
    // nothing else.
    m.m[3][3] = opacity;
    const QImage table = ApplyColorMatrix(all, m), plain = ApplyColorMatrixPerPixel(all, m);
    EXPECT_TRUE(table == plain) << opacity;
  }
  // Not only an opacity: every pixel goes its own way, as before.
  ColorMatrix tinted = ColorMatrix::Identity();
  tinted.m[3][3] = 0.5f;
  // Row 4 is added to the result whatever the pixel, here 0.1 of red, so the matrix no longer
  // counts as a mere opacity.
  tinted.m[4][0] = 0.1f;
  EXPECT_TRUE(ApplyColorMatrix(all, tinted) == ApplyColorMatrixPerPixel(all, tinted));
  // Guards the comparison above, which would also hold if both functions ignored the matrix.
  EXPECT_NE(ApplyColorMatrix(all, tinted), ApplyColorMatrix(all, ColorMatrix::Identity()));
}

// A premultiplied gradient whose neighbours all differ, so any blur or shift shows.
QImage Gradient(int w, int h) {
  // Alpha is 255 throughout, so the colours are valid premultiplied values. At the 5 x 4 used here
  // every channel stays within 0 to 255.
  QImage g(w, h, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) g.setPixel(x, y, qRgba(10 * x + y + 1, 40 * y + x, 200 - 9 * x - 5 * y, 255));
  return g;
}

TEST_F(ImageLayer, SmoothDrawingAtTheSameSizeCopiesExactly) {
  const QImage src = Gradient(5, 4);
  GpImage img(src);
  {
    // A plain surface, at the origin and at a whole-pixel offset.
    QImage target(7, 6, QImage::Format_ARGB32_Premultiplied);
    target.fill(0);
    Graphics g(&target);
    g.SetInterpolationMode(InterpolationModeHighQualityBicubic);
    // Bicubic smoothing would mix neighbours if the picture were resampled; at the same size and a
    // whole-pixel offset, each pixel has to arrive unchanged.
    ASSERT_EQ(g.DrawImageRectRect(&img, 2, 1, 5, 4, 0, 0, 5, 4, UnitPixel, nullptr), Ok);
    // Also needed because the next Graphics paints on the same target, and an image takes one
    // active painter at a time.
    g.Painter().end();
    EXPECT_EQ(target.copy(2, 1, 5, 4), src);
    // A negative width mirrors without blending neighbours either.
    Graphics m(&target);
    m.SetInterpolationMode(InterpolationModeHighQualityBicubic);
    // Covers columns 0 to 4 from right to left. It overlaps the first drawing, which is opaquely
    // replaced.
    ASSERT_EQ(m.DrawImageRectRect(&img, 5, 0, -5, 4, 0, 0, 5, 4, UnitPixel, nullptr), Ok);
    m.Painter().end();
    EXPECT_EQ(target.copy(0, 0, 5, 4), src.mirrored(true, false));
  }
  // A bottom-up DIB section: memory row h - 1 - y holds picture row y.
  gdi::BITMAPINFO info;
  info.bmiHeader.biWidth = 5;
  info.bmiHeader.biHeight = 4;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  const gdi::HBITMAP dib = gdi::CreateDIBSection(0, &info, 0, &bits);
  const gdi::HDC dc = gdi::CreateCompatibleDC(0);
  const gdi::HGDIOBJ old = gdi::SelectObject(dc, dib);
  {
    // Scoped so that painting is over before the memory is compared and the bitmap is deselected.
    auto g = CreateGraphicsFromHDC(dc);
    ASSERT_TRUE(g);
    g->SetInterpolationMode(InterpolationModeHighQualityBicubic);
    ASSERT_EQ(g->DrawImageRectRect(&img, 0, 0, 5, 4, 0, 0, 5, 4, UnitPixel, nullptr), Ok);
  }
  // A row is 5 x 4 = 20 bytes with no padding, so picture row y starts at (3 - y) * 20. The
  // comparison includes the alpha bytes.
  for (int y = 0; y < 4; ++y)
    EXPECT_EQ(std::memcmp(static_cast<uint8_t*>(bits) + (3 - y) * 20, src.constScanLine(y), 20), 0) << "row " << y;
  gdi::SelectObject(dc, old);
  gdi::DeleteDC(dc);
  gdi::DeleteObject(dib);
}

TEST_F(ImageLayer, WorldTransformsPrependAndAppend) {
  QImage target(4, 4, QImage::Format_ARGB32_Premultiplied);
  Graphics g(&target);
  g.RotateWorldTransform(90, MatrixOrderPrepend);
  // Appended, so it acts after the rotation: (1, 0) turns to (0, 1) and moves to (10, 1).
  // Prepended it would act first, giving (11, 0) and then (0, 11).
  g.TranslateWorldTransform(10, 0, MatrixOrderAppend);
  const QPointF p = g.WorldTransform().map(QPointF(1, 0));
  EXPECT_NEAR(p.x(), 10, 1e-6);
  EXPECT_NEAR(p.y(), 1, 1e-6);
}

}  // namespace
}  // namespace gdiplus

namespace gdiplus {
namespace {

TEST(ImageLayerCeiling, PicturesBeyondTheDecodeCeilingAreRefused) {
  QImage big(300, 200, QImage::Format_RGB32);
  big.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  big.save(&buffer, "PNG");
  auto stream = ole::CreateStreamOnHGlobal(std::make_shared<std::vector<uint8_t>>(bytes.begin(), bytes.end()));
  const int64_t old = gdi::MaxDecodePixels();
  // One pixel less than the picture's 60000, the tightest ceiling that must refuse it.
  gdi::SetMaxDecodePixels(300 * 200 - 1);
  GpImage* img = nullptr;
  EXPECT_EQ(GdipLoadImageFromStream(stream, &img), OutOfMemory);
  // The same stream is then loaded again without a rewind, so a refusal must leave it usable.
  gdi::SetMaxDecodePixels(old);
  ASSERT_EQ(GdipLoadImageFromStream(stream, &img), Ok);
  GdipDisposeImage(img);
}

}  // namespace
}  // namespace gdiplus

namespace gdiplus {
namespace {

// A photograph-like JPEG (smooth colour, no flat areas) of w x h in a fresh folder.
std::string Jpeg(int w, int h, const char* name) {
  // Each channel is a ramp scaled to the picture's size, so neighbouring pixels differ little at
  // any size and shrinking it loses little.
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb((x * 255) / w, (y * 255) / h, ((x + y) * 128) / (w + h)));
  const std::string path = (qmtest::MakeTempDir("jpeg") / name).string();
  EXPECT_TRUE(img.save(QString::fromStdString(path), "JPEG", 95));
  return path;
}

using ImageFiles = qmtest::HandleCheckedTest;

TEST_F(ImageFiles, AFileIsMeasuredFromItsHeader) {
  const std::string jpeg = Jpeg(64, 48, "a.jpg");
  ImageFileInfo info;
  ASSERT_EQ(GetImageFileInfo(jpeg, &info), Ok);
  EXPECT_EQ(info.width, 64);
  EXPECT_EQ(info.height, 48);
  // Tells which files LoadImageFileAtSize can take: a JPEG qualifies, a PNG does not.
  EXPECT_TRUE(info.reducedScale);
  const std::string png = (qmtest::MakeTempDir("png") / "a.png").string();
  QImage(5, 3, QImage::Format_RGB32).save(QString::fromStdString(png), "PNG");
  // info still holds the JPEG's values, so the call must overwrite reducedScale for the check
  // below to pass.
  ASSERT_EQ(GetImageFileInfo(png, &info), Ok);
  EXPECT_EQ(info.width, 5);
  EXPECT_FALSE(info.reducedScale);
  EXPECT_EQ(GetImageFileInfo("/no/such/file.jpg", &info), FileNotFound);
  // A TGA, which Qt reads and the platform library does not.
  const std::string tga = (qmtest::MakeTempDir("tga") / "a.tga").string();
  QFile file(QString::fromStdString(tga));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray::fromHex("000002000000000000000000010001001800010203"));
  // Closed first so that the bytes are on disk; the file exists, and the refusal must name its
  // format instead of a missing file.
  file.close();
  EXPECT_EQ(GetImageFileInfo(tga, &info), UnknownImageFormat);
}

TEST_F(ImageFiles, AJpegDecodesStraightToASmallerSizeCloseToTheWholePictureScaled) {
  const std::string jpeg = Jpeg(800, 600, "b.jpg");
  GpImage* whole = nullptr;
  ASSERT_EQ(GdipLoadImageFromFile(jpeg, &whole), Ok);
  // The yardstick: decode everything, then scale smoothly. 230 x 170 is not quite the shape of 800
  // x 600, so the aspect ratio is ignored to get exactly the requested size.
  const QImage reference = whole->Upright().scaled(230, 170, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  GdipDisposeImage(whole);
  GpImage* small = nullptr;
  ASSERT_EQ(LoadImageFileAtSize(jpeg, 230, 170, &small), Ok);
  const QImage got = small->Upright();
  GdipDisposeImage(small);
  ASSERT_EQ(got.size(), QSize(230, 170));
  EXPECT_EQ(got.format(), QImage::Format_ARGB32_Premultiplied);
  // The largest difference in any one colour channel over the whole picture, so a small area that
  // is wrong cannot hide in an average.
  int worst = 0;
  for (int y = 0; y < 170; ++y)
    for (int x = 0; x < 230; ++x) {
      const QRgb a = got.pixel(x, y), b = reference.pixel(x, y);
      worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
      // A JPEG has no alpha, so every pixel must come out opaque.
      ASSERT_EQ(qAlpha(a), 255);
    }
  EXPECT_LE(worst, 6) << "a smooth picture decoded at a quarter and scaled stays close to it scaled whole";
}

TEST_F(ImageFiles, OnlyReducibleFormatsAndSmallerSizesDecodeAtASize) {
  const std::string jpeg = Jpeg(80, 60, "c.jpg");
  const std::string png = (qmtest::MakeTempDir("png") / "c.png").string();
  QImage(80, 60, QImage::Format_RGB32).save(QString::fromStdString(png), "PNG");
  GpImage* img = nullptr;
  EXPECT_EQ(LoadImageFileAtSize(png, 40, 30, &img), NotImplemented);
  // Both sides have to shrink: 30 is below 60, but 80 is not below 80.
  EXPECT_EQ(LoadImageFileAtSize(jpeg, 80, 30, &img), NotImplemented) << "not smaller in width";
  EXPECT_EQ(LoadImageFileAtSize(jpeg, 0, 30, &img), InvalidParameter);
  EXPECT_EQ(LoadImageFileAtSize("/no/such/file.jpg", 40, 30, &img), FileNotFound);
  // One check for the four refusals above: none of them may have stored an image.
  EXPECT_EQ(img, nullptr);
  // The ceiling is the size the file claims, not the size it is decoded at.
  const int64_t old = gdi::MaxDecodePixels();
  // The file claims 4800 pixels, one more than allowed, while the 40 x 30 asked for would be 1200
  // and pass. A check on the decoded size would therefore miss it.
  gdi::SetMaxDecodePixels(80 * 60 - 1);
  EXPECT_EQ(LoadImageFileAtSize(jpeg, 40, 30, &img), OutOfMemory);
  gdi::SetMaxDecodePixels(old);
  ASSERT_EQ(LoadImageFileAtSize(jpeg, 40, 30, &img), Ok);
  GdipDisposeImage(img);
}

}  // namespace
}  // namespace gdiplus

namespace gdiplus {
namespace {

// A 24-bit bottom-up BMP of w x h whose pixel rows stop after `rows` rows: the file's bottom
// rows are there, the upper ones never arrive.
std::vector<uint8_t> CutShortBmp(int w, int h, int rows) {
  // BMP rows are padded to 4 bytes: a width of 5 gives 15 + 3 = 18, rounded down to 16.
  const int stride = (w * 3 + 3) & ~3;
  // Room for the 54 header bytes and the rows present, while the header below still claims all h
  // rows. With rows equal to h the file is complete.
  std::vector<uint8_t> b(54 + static_cast<size_t>(stride) * rows, 0);
  // Writes a number lowest byte first, as BMP headers store them.
  auto put32 = [&](size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i)); };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, static_cast<uint32_t>(54 + stride * h));
  // Pixels begin after the 14-byte file header and the 40-byte picture header.
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(w));
  put32(22, static_cast<uint32_t>(h));
  b[26] = 1;
  b[28] = 24;
  put32(34, static_cast<uint32_t>(stride * h));
  // The first row in the file is the bottom of the picture, and byte 2 of a pixel is red.
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < w; ++x) b[54 + static_cast<size_t>(y) * stride + x * 3 + 2] = 0xFF;  // red
  return b;
}

TEST(ImageLayerCutShort, RowsMissingFromABmpComeOutBlackNotAsLeftoverMemory) {
  const int w = 64, h = 64;
  // A whole picture decoded and let go first, as when the user tries one picture after
  // another: the cut-short one is decoded into the memory that one left.
  for (int i = 0; i < 4; ++i) {
    std::vector<uint8_t> whole = CutShortBmp(w, h, h);
    // Every pixel becomes the grey 0x5A5A5A, so reused memory that was not cleared would stand out
    // from black. The size is the same as the cut-short picture's, which makes reuse likely.
    for (size_t at = 54; at < whole.size(); ++at) whole[at] = 0x5A;
    GpImage* before = nullptr;
    ASSERT_EQ(GdipLoadImageFromStream(ole::CreateStreamOnHGlobal(std::make_shared<std::vector<uint8_t>>(whole)), &before),
              Ok);
    GdipDisposeImage(before);
  }
  // 4 of 64 rows are present. The load must still succeed, with the bottom 4 rows red and the 60
  // above them black.
  const std::vector<uint8_t> file = CutShortBmp(w, h, 4);
  auto stream = ole::CreateStreamOnHGlobal(std::make_shared<std::vector<uint8_t>>(file));
  GpImage* img = nullptr;
  ASSERT_EQ(GdipLoadImageFromStream(stream, &img), Ok);
  const QImage u = img->Upright();
  GdipDisposeImage(img);
  ASSERT_EQ(u.size(), QSize(w, h));
  EXPECT_EQ(u.pixel(5, h - 1), 0xFFFF0000u);  // a row the file holds
  // Counted instead of asserted for each pixel, so a failure gives one number rather than
  // thousands of messages.
  int wrong = 0;
  for (int y = 0; y < h - 4; ++y)
    for (int x = 0; x < w; ++x) wrong += u.pixel(x, y) != 0xFF000000u;
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace gdiplus
