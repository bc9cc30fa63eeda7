#include <QFile>
#include <gtest/gtest.h>

#include "canvas/load_picture_gdiplus.h"
#include "support/test_env.h"

namespace canvas {
namespace {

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
  for (const Case& c : {Case{400, 200, QRect(0, 64, 256, 128)}, Case{200, 400, QRect(64, 0, 128, 256)}}) {
    int32_t w = 256, h = 256;
    const QImage img = LoadPictureGDIPlus(Solid(c.w, c.h, 0xFFFF0000), w, h, keep);
    ASSERT_EQ(img.size(), QSize(256, 256));
    for (int y = 0; y < 256; y += 3)
      for (int x = 0; x < 256; x += 3)
        ASSERT_EQ(img.pixel(x, y), c.drawn.contains(x, y) ? 0xFFFF0000u : 0xFFFFFFFFu) << x << "," << y;
    int32_t sw = 256, sh = 256;
    const QImage stretched = LoadPictureGDIPlus(Solid(c.w, c.h, 0xFFFF0000), sw, sh, {0xFFFFFF, false});
    EXPECT_EQ(stretched.pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(stretched.pixel(255, 255), 0xFFFF0000u);
  }
}

TEST(LoadPicture, TransparentPartsTakeTheLoadersBackColour) {
  QImage img = Solid(20, 20, 0x00000000);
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
  for (const QString& path : {QString::fromStdString((dir / "missing.png").string()), tga.fileName()}) {
    int32_t w = 123, h = -1;
    QString error;
    EXPECT_TRUE(LoadPictureGDIPlus(path, w, h, {}, &error).isNull());
    EXPECT_EQ(w, 123);
    EXPECT_EQ(h, -1);
    EXPECT_EQ(error, "Error loading picture " + path);
  }
  int32_t w = 0, h = 10;
  EXPECT_TRUE(LoadPictureGDIPlus(Solid(5, 5, 0xFFFFFFFF), w, h).isNull());
}

}  // namespace
}  // namespace canvas
