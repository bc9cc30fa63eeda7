/*
 * Checks that pictures are loaded at the wanted size, on the right back colour, and that failures
 * leave the caller's values alone. Small helpers paint images with known colours and save them to
 * a temporary folder, and the tests then compare single pixels of what the loader returns. The
 * width and height go in as the wanted size and come back as the size used, with -1 leaving the
 * choice to the loader, so each load needs variables set afresh. The same loader takes a path or a
 * decoded image, which lets one route serve as the reference for the other.
 */
#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>

#include "canvas/load_picture_gdiplus.h"
#include "platform/gdiplus/image.h"
#include "support/test_env.h"

namespace canvas {
namespace {

// 2500 x 2000 is 5,000,000 pixels and stays as it is. Larger pictures shrink to about that: 4000 x
// 3000 becomes 2582 x 1936, or 4,998,752 pixels, and 6000 x 4000 becomes 2739 x 1826, or
// 5,001,414, so rounding may end slightly above it.
TEST(LoadPicture, ChoosesAboutMaxPixelsKeepingTheAspect) {
  struct Case {
    int w, h, ew, eh;
  };
  for (const Case& c : {Case{1000, 800, 1000, 800}, Case{4000, 3000, 2582, 1936}, Case{6000, 4000, 2739, 1826},
                        Case{2500, 2000, 2500, 2000}, Case{2499, 2000, 2499, 2000}}) {
    EXPECT_EQ(LoaderTargetSize(c.w, c.h, kDefaultMaxPixels), QSize(c.ew, c.eh)) << c.w << "x" << c.h;
  }
}

QString Save(const QImage& img, const char* name, const char* format = "PNG") {
  const auto file = qmtest::MakeTempDir("loader") / name;
  const QString path = QString::fromStdString(file.string());
  // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
  // value; the path is returned even when saving failed.
  EXPECT_TRUE(img.save(path, format));
  return path;
}

QImage Solid(int w, int h, QRgb c) {
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(c);
  return img;
}

TEST(LoadPicture, ScalesAFileDownAndReportsTheSize) {
  const QString path = Save(Solid(400, 300, 0xFF0000FF), "big.png");
  int32_t w = 300, h = -1;  // either -1: both come from the rule
  LoadPictureOptions o;
  // The file has 120,000 pixels, four times this limit, so each side is halved.
  o.MaxPixels = 30000;
  const QImage img = LoadPictureGDIPlus(path, w, h, o);
  ASSERT_FALSE(img.isNull());
  EXPECT_EQ(QSize(w, h), QSize(200, 150));
  EXPECT_EQ(img.size(), QSize(200, 150));
  EXPECT_EQ(img.pixel(100, 75), 0xFF0000FFu);
}

TEST(LoadPicture, LetterboxesOnTheBackColourOrStretches) {
  const LoadPictureOptions keep{0xFFFFFF, true};
  struct Case {
    int w, h;
    QRect drawn;
  };
  // 400 x 200 fits a 256 square at 0.64, giving 256 x 128 with bands of (256 - 128) / 2 = 64 above
  // and below; the second case is the same turned on its side.
  for (const Case& c : {Case{400, 200, QRect(0, 64, 256, 128)}, Case{200, 400, QRect(64, 0, 128, 256)}}) {
    int32_t w = 256, h = 256;
    const QImage img = LoadPictureGDIPlus(Solid(c.w, c.h, 0xFFFF0000), w, h, keep);
    ASSERT_EQ(img.size(), QSize(256, 256));
    // Steps of 3 still land on 63 and 192, the pixels just outside the drawn 64 to 191 on either
    // side.
    for (int y = 0; y < 256; y += 3)
      for (int x = 0; x < 256; x += 3)
        ASSERT_EQ(img.pixel(x, y), c.drawn.contains(x, y) ? 0xFFFF0000u : 0xFFFFFFFFu) << x << "," << y;
    // Fresh variables, since the load above may have written to w and h. Without the kept aspect
    // there are no bands, so even the corners show the picture.
    int32_t sw = 256, sh = 256;
    const QImage stretched = LoadPictureGDIPlus(Solid(c.w, c.h, 0xFFFF0000), sw, sh, {0xFFFFFF, false});
    EXPECT_EQ(stretched.pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(stretched.pixel(255, 255), 0xFFFF0000u);
  }
}

TEST(LoadPicture, TransparentPartsTakeTheLoadersBackColour) {
  QImage img = Solid(20, 20, 0x00000000);
  // One opaque pixel among transparent ones shows that the back colour fills only where the
  // picture lets it through.
  img.setPixel(0, 0, 0xFF00FF00);
  const QString path = Save(img, "alpha.png");
  int32_t w = -1, h = -1;
  const QImage out = LoadPictureGDIPlus(path, w, h);
  EXPECT_EQ(out.pixel(10, 10), 0xFFC0C1C2u);  // &HC2C1C0 is red C0, green C1, blue C2
  EXPECT_EQ(out.pixel(0, 0), 0xFF00FF00u);
}

TEST(LoadPicture, UnreadableFilesGiveNoPictureAndKeepTheSizes) {
  const auto dir = qmtest::MakeTempDir("bad");
  QFile tga(QString::fromStdString((dir / "pic.tga").string()));
  ASSERT_TRUE(tga.open(QIODevice::WriteOnly));
  const char header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0};
  tga.write(header, 18);
  tga.write("\x10\x20\x30", 3);
  tga.close();
  // One file does not exist and the other exists but gives no picture; both must fail in the same
  // way, with the same message.
  for (const QString& path : {QString::fromStdString((dir / "missing.png").string()), tga.fileName()}) {
    int32_t w = 123, h = -1;
    QString error;
    EXPECT_TRUE(LoadPictureGDIPlus(path, w, h, {}, &error).isNull());
    EXPECT_EQ(w, 123);
    EXPECT_EQ(h, -1);
    EXPECT_EQ(error, "Error loading picture " + path);
  }
  // A zero width gives no picture even though the source image is good.
  int32_t w = 0, h = 10;
  EXPECT_TRUE(LoadPictureGDIPlus(Solid(5, 5, 0xFFFFFFFF), w, h).isNull());
}

// A smooth photograph-like picture: colour changes slowly everywhere.
QImage Photo(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, (x + y) * 255 / (w + h)));
  return img;
}

int WorstDifference(const QImage& a, const QImage& b) {
  int worst = 0;
  // The loops run over the size of a, so b must be at least as large; the caller asserts equal
  // sizes first. Alpha is not compared.
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
    }
  return worst;
}

TEST(LoadPicture, AJpegDrawnSmallerIsDecodedAtItsSizeAndLooksTheSame) {
  const QString path = Save(Photo(800, 600), "photo.jpg", "JPEG");
  // Decoded from the saved JPEG and not taken from Photo, so the compression loss is in both
  // pictures and only the way of scaling differs.
  const QImage whole(path);
  struct Case {
    int32_t w, h;
    LoadPictureOptions options;
    QRect drawn;
  };
  LoadPictureOptions maxPixels;
  maxPixels.MaxPixels = 30000;
  // 800 x 600 is 16 times 30,000 pixels, so each side is quartered to 200 x 150. In the 256 square
  // it is drawn 192 high, leaving bands of 32.
  const Case cases[] = {
      {-1, -1, maxPixels, QRect(0, 0, 200, 150)},                     // scaled down to MaxPixels
      {256, 256, LoadPictureOptions{0xFFFFFF, true}, QRect(0, 32, 256, 192)},  // letterboxed
      {300, 100, LoadPictureOptions{0xFFFFFF, false}, QRect(0, 0, 300, 100)},  // stretched
  };
  for (const Case& c : cases) {
    int32_t w = c.w, h = c.h, rw = c.w, rh = c.h;
    const QImage got = LoadPictureGDIPlus(path, w, h, c.options);
    const QImage reference = LoadPictureGDIPlus(whole, rw, rh, c.options);
    ASSERT_EQ(QSize(w, h), QSize(rw, rh));
    ASSERT_EQ(got.size(), reference.size());
    EXPECT_LE(WorstDifference(got, reference), 6) << c.drawn.width() << "x" << c.drawn.height();
    // The drawn part is the decoder's own picture at that size.
    gdiplus::GpImage* atSize = nullptr;
    ASSERT_EQ(gdiplus::LoadImageFileAtSize(path.toStdString(), c.drawn.width(), c.drawn.height(), &atSize), gdiplus::Ok);
    const QImage decoded = atSize->Upright();
    gdiplus::GdipDisposeImage(atSize);
    // This comparison is exact, unlike the tolerance of 6 above. QImage equality also looks at the
    // format, hence the conversion.
    EXPECT_EQ(got.copy(c.drawn), decoded.convertToFormat(QImage::Format_RGB32));
    // Only the letterboxed case starts below row 0; rows 31 and 224 are the band pixels next to
    // the picture.
    if (c.drawn.top() > 0) {
      EXPECT_EQ(got.pixel(10, c.drawn.top() - 1), 0xFFFFFFFFu) << "the band keeps the back colour";
      EXPECT_EQ(got.pixel(10, c.drawn.bottom() + 1), 0xFFFFFFFFu);
    }
  }
}

TEST(LoadPicture, APictureFileIsMeasuredFirstAndDecodedOnceForEveryLoad) {
  QImage img = Solid(40, 20, 0x00000000);
  img.setPixel(0, 0, 0xFF00FF00);
  PictureFile file(Save(img, "keyed.png"));
  EXPECT_EQ(file.Size(), QSize(40, 20));
  int32_t w = -1, h = -1;
  const QImage first = file.Load(w, h);
  int32_t w2 = 100, h2 = 50;
  const QImage second = file.Load(w2, h2, {0xFFFFFF, true});
  EXPECT_FALSE(file.Unreadable());
  EXPECT_EQ(first.size(), QSize(40, 20));
  EXPECT_EQ(first.pixel(5, 5), 0xFFC0C1C2u);
  EXPECT_EQ(second.size(), QSize(100, 50));
  PictureFile missing(QString::fromStdString((qmtest::MakeTempDir("none") / "none.jpg").string()));
  EXPECT_TRUE(missing.Size().isEmpty());
  EXPECT_TRUE(missing.Load(w, h).isNull());
  EXPECT_TRUE(missing.Unreadable());
}

}  // namespace
}  // namespace canvas
