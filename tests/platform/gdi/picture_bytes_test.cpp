// Pictures from database fields meet the same decode ceiling as picture files.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <cstring>

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/picture_bytes.h"

namespace {

QByteArray Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, format));
  return bytes;
}

// A BMP header that claims width x height over a body of a few bytes.
QByteArray BmpClaiming(int32_t width, int32_t height) {
  QByteArray b = Encoded(QImage(2, 2, QImage::Format_RGB32), "BMP");
  std::memcpy(b.data() + 18, &width, 4);
  std::memcpy(b.data() + 22, &height, 4);
  return b;
}

}  // namespace

TEST(PictureBytes, TheHeaderSizeIsCheckedAgainstTheCeilingBeforeDecoding) {
  QImage picture(300, 200, QImage::Format_RGB32);
  picture.fill(Qt::red);
  const int64_t old = gdi::MaxDecodePixels();
  for (const char* format : {"PNG", "JPEG", "BMP"}) {
    SCOPED_TRACE(format);
    const QByteArray bytes = Encoded(picture, format);
    gdi::SetMaxDecodePixels(300 * 200);
    const QImage back = gdi::DecodePictureBytes(bytes.constData(), static_cast<size_t>(bytes.size()));
    EXPECT_EQ(back.size(), QSize(300, 200));
    gdi::SetMaxDecodePixels(300 * 200 - 1);
    EXPECT_TRUE(gdi::DecodePictureBytes(bytes.constData(), static_cast<size_t>(bytes.size())).isNull());
  }
  gdi::SetMaxDecodePixels(old);
  // A small field that claims 40000 x 40000 pixels is refused at its header.
  const QByteArray huge = BmpClaiming(40000, 40000);
  EXPECT_TRUE(gdi::DecodePictureBytes(huge.constData(), static_cast<size_t>(huge.size())).isNull());
  EXPECT_TRUE(gdi::DecodePictureBytes("not a picture", 13).isNull());
  EXPECT_TRUE(gdi::DecodePictureBytes(nullptr, 0).isNull());
}
