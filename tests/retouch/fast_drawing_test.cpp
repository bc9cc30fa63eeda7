/*
 * Checks copying pixels between a picture box and three array forms: two-dimensional,
 * three-dimensional and a flat stream. The forms hold the same bytes in blue, green, red order,
 * with rows from the bottom up unless topDown is given. The striped picture makes a flipped row
 * order or swapped channel visible.
 */
#include "retouch/fast_drawing.h"

#include <gtest/gtest.h>

namespace retouch {
namespace {

// 5 x 3: the top row red, the middle green, the bottom row blue.
QImage Stripes() {
  QImage img(5, 3, QImage::Format_RGB32);
  img.fill(qRgb(0, 255, 0));
  for (int x = 0; x < 5; ++x) {
    img.setPixel(x, 0, qRgb(255, 0, 0));
    img.setPixel(x, 2, qRgb(0, 0, 255));
  }
  return img;
}

TEST(FastDrawing, TwoDimensionalFormHasPaddedRowsAndASpareRow) {
  toolkit::PictureBox box;
  box.SetPicture(Stripes());
  FastDrawing fd;
  EXPECT_EQ(fd.GetImageWidth(box), 5);
  EXPECT_EQ(fd.GetImageHeight(box), 3);
  // Five pixels take 15 bytes, padded to a multiple of four: 16 per row, 48 for three rows. The
  // two-dimensional array adds an empty fourth row and so holds 64.
  EXPECT_EQ(fd.GetImageStreamLength(box), 48);
  for (bool topDown : {false, true}) {
    PixelArray2D a;
    fd.GetImageData2D(box, a, topDown);
    ASSERT_EQ(a.stride, 16);
    ASSERT_EQ(a.bytes.size(), 64u);
    // By default the top row of the picture is the last one in the array.
    const int redRow = topDown ? 0 : 2;
    const int blueRow = topDown ? 2 : 0;
    EXPECT_EQ(a.at(2, redRow), 255);
    EXPECT_EQ(a.at(0, redRow), 0);
    EXPECT_EQ(a.at(0, blueRow), 255);
    EXPECT_EQ(a.at(2, blueRow), 0);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(a.at(i, 3), 0);
    for (int y = 0; y < 3; ++y) EXPECT_EQ(a.at(15, y), 0);
  }
}

TEST(FastDrawing, ArrayFormsAgreeAndRoundTrip) {
  toolkit::PictureBox box;
  box.SetPicture(Stripes());
  FastDrawing fd;
  PixelArray2D two;
  PixelArray3D three;
  std::vector<uint8_t> stream;
  fd.GetImageData2D(box, two);
  fd.GetImageData(box, three);
  fd.GetImageDataStream(box, stream);
  // The stream has one zero byte after the 48 bytes of the rows.
  ASSERT_EQ(stream.size(), 49u);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(three.at(c, x, y), two.at(3 * x + c, y));
        EXPECT_EQ(stream[y * 16 + 3 * x + c], two.at(3 * x + c, y));
      }
  EXPECT_EQ(stream.back(), 0);

  toolkit::PictureBox a, b, c;
  // The destinations get the size of the source, since writing stretches to fill the box and the
  // pixels must match exactly.
  for (auto* dst : {&a, &b, &c}) dst->SetSize(5, 3);
  EXPECT_TRUE(fd.SetImageData2D(a, 5, 3, two));
  EXPECT_TRUE(fd.SetImageData(b, 5, 3, three));
  EXPECT_TRUE(fd.SetImageDataStream(c, 5, 3, stream));
  const QImage want = Stripes();
  for (auto* dst : {&a, &b, &c}) EXPECT_EQ(dst->Image().convertToFormat(QImage::Format_RGB32), want);
}

TEST(FastDrawing, WritingStretchesOverTheWholeDestination) {
  toolkit::PictureBox src, dst;
  src.SetPicture(Stripes());
  dst.SetSize(10, 6);
  FastDrawing fd;
  PixelArray2D a;
  fd.GetImageData2D(src, a);
  ASSERT_TRUE(fd.SetImageData2D(dst, 5, 3, a));
  EXPECT_EQ(dst.Image().size(), QSize(10, 6));
  // Doubling each side turns every source row into two, so rows 0, 2 and 5 fall in the red, green
  // and blue stripes.
  EXPECT_EQ(QColor(dst.Image().pixel(9, 0)), QColor(255, 0, 0));
  EXPECT_EQ(QColor(dst.Image().pixel(0, 5)), QColor(0, 0, 255));
  EXPECT_EQ(QColor(dst.Image().pixel(4, 2)), QColor(0, 255, 0));
}

TEST(FastDrawing, AnArrayTooSmallForTheSizeIsRefused) {
  toolkit::PictureBox box;
  box.SetPicture(Stripes());
  FastDrawing fd;
  PixelArray2D a;
  fd.GetImageData2D(box, a);
  const QImage before = box.Image();
  // Six pixels need a row of 20 bytes, more than the array's 16. Five rows need 80 bytes where it
  // has 64; four would still fit because of the spare row.
  EXPECT_FALSE(fd.SetImageData2D(box, 6, 3, a));
  EXPECT_FALSE(fd.SetImageData2D(box, 5, 5, a));
  EXPECT_FALSE(fd.SetImageData(box, 5, 4, PixelArray3D{}));
  // One byte short of the 48 that the rows take.
  EXPECT_FALSE(fd.SetImageDataStream(box, 5, 3, std::vector<uint8_t>(47)));
  // A refused write must leave the picture as it was.
  EXPECT_EQ(box.Image(), before);
}

}  // namespace
}  // namespace retouch
