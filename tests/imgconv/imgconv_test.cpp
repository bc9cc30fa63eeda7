/*
 * Runs conversions end to end through imgconv::Run and judges them by exit code, error text and
 * the files left on disk. Each test starts from one 20 x 10 PNG in a temporary directory, and Qt
 * reads the outputs back as an independent check. GDI+ and zlib availability is process-wide
 * state, which the fixture restores after each test.
 */
#include "imgconv/imgconv.h"

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "platform/dynlib/dynlib.h"
#include "platform/gdiplus/startup.h"
#include "support/test_env.h"

namespace fs = std::filesystem;

namespace {

class ImgconvTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = qmtest::MakeTempDir("imgconv");
    QImage source(20, 10, QImage::Format_RGB32);
    // Columns 0 to 4 hold the key colour; the others have blue 90, so none can match it.
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 20; ++x) source.setPixel(x, y, x < 5 ? qRgb(0xFF, 0xFF, 0xAE) : qRgb(x * 10, y * 20, 90));
    ASSERT_TRUE(source.save(QString::fromStdString((dir_ / "in.png").string())));
  }
  // Runs even when an ASSERT ends the test early, so later tests still find the libraries
  // available.
  void TearDown() override {
    gdiplus::SetAvailable(true);
    dynlib::SetHidden("zlib1.dll", false);
    dynlib::SetHidden("zlib.dll", false);
  }
  std::string P(const char* name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

}  // namespace

TEST_F(ImgconvTest, EveryFormatWithTheKeyColour) {
  for (const char* out : {"o.png", "o.JPG", "o.gif", "o.bmp", "o.tga"}) {
    // The key is written blue, green, red: 0xAEFFFF is the source's qRgb(0xFF, 0xFF, 0xAE).
    const imgconv::Result r = imgconv::Run({P("in.png"), P(out), "--key", "0xAEFFFF", "--no-gdiplus"});
    ASSERT_EQ(r.exitCode, 0) << out << ": " << r.error;
    QImage back;
    ASSERT_TRUE(back.load(QString::fromStdString(P(out)))) << out;
    EXPECT_EQ(back.size(), QSize(20, 10));
    const QRgb key = back.convertToFormat(QImage::Format_ARGB32).pixel(1, 1);
    const std::string name = out;
    // The keyed area is opaque red in BMP and near white in JPEG, whose lossy coding needs a
    // threshold, not an exact match.
    if (name == "o.bmp") EXPECT_EQ(key, qRgb(255, 0, 0));
    else if (name == "o.JPG") EXPECT_GT(qRed(key) + qGreen(key) + qBlue(key), 3 * 235);
    else EXPECT_EQ(qAlpha(key), 0) << out;
  }
}

TEST_F(ImgconvTest, ErrorsLeaveNoOutput) {
  EXPECT_NE(imgconv::Run({P("in.png")}).exitCode, 0);
  EXPECT_NE(imgconv::Run({P("missing.png"), P("o.png")}).exitCode, 0);
  EXPECT_NE(imgconv::Run({P("in.png"), P("o.xyz")}).exitCode, 0);
  EXPECT_NE(imgconv::Run({P("in.png"), P("o.jpg"), "--quality", "abc"}).exitCode, 0);
  const imgconv::Result r = imgconv::Run({P("in.png"), P("o.png"), "--no-gdiplus", "--no-zlib"});
  EXPECT_NE(r.exitCode, 0);
  EXPECT_EQ(r.error.find('\n'), std::string::npos);
  EXPECT_FALSE(fs::exists(dir_ / "o.png"));
  // Only in.png may remain, which also rules out a partial o.jpg or o.xyz.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(ImgconvTest, RoundTripsThroughTheOwnReaders) {
  // Each output read back by the program's own readers (GDI+ absent) to the same picture.
  for (const char* out : {"r.png", "r.gif", "r.bmp", "r.tga"}) {
    ASSERT_EQ(imgconv::Run({P("in.png"), P(out), "--no-gdiplus"}).exitCode, 0) << out;
    const std::string again = std::string("again_") + out;
    ASSERT_EQ(imgconv::Run({P(out), P(again.c_str()), "--no-gdiplus"}).exitCode, 0) << out;
    QImage a, b;
    ASSERT_TRUE(a.load(QString::fromStdString(P(out))));
    ASSERT_TRUE(b.load(QString::fromStdString(P(again.c_str()))));
    // Compares the two outputs, not the source, so colours lost in the first GIF conversion do not
    // count.
    EXPECT_EQ(a.convertToFormat(QImage::Format_ARGB32), b.convertToFormat(QImage::Format_ARGB32)) << out;
  }
}
