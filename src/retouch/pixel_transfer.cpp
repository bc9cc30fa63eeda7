/*
 * Copies pictures into blue, green, red byte arrays and builds pictures from them. Two templates
 * do the walking: EachPixel hands every source pixel to a callback, and MakePicture asks a
 * callback for every destination pixel. The public functions differ only in how they turn a row
 * and column into a byte offset and in their size checks. Images count rows from the top and the
 * arrays by default from the bottom, so both directions flip.
 */
#include "retouch/pixel_transfer.h"

namespace retouch {

namespace {

// Pixel x of picture row `row` into three bytes blue, green, red.
template <typename Put>
void EachPixel(const QImage& image, Put put) {
  // Other formats are converted first, because each line is read below as an array of 32-bit QRgb
  // values.
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  for (int32_t row = 0; row < rgb.height(); ++row) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(row));
    for (int32_t x = 0; x < rgb.width(); ++x) put(row, x, line[x]);
  }
}

template <typename Get>
QImage MakePicture(int32_t width, int32_t height, Get get) {
  QImage out(width, height, QImage::Format_RGB32);
  for (int32_t row = 0; row < height; ++row) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(row));
    for (int32_t x = 0; x < width; ++x) line[x] = get(row, x);
  }
  return out;
}

// The bytes are stored blue first while qRgb takes red first; it also sets the alpha to opaque.
QRgb Bgr(const uint8_t* p) { return qRgb(p[2], p[1], p[0]); }

}  // namespace

PixelArray2D ReadPixels2D(const QImage& image, bool topDown) {
  auto a = PixelArray2D::Sized(image.width(), image.height());
  if (a.width == 0) return a;
  EachPixel(image, [&](int32_t row, int32_t x, QRgb c) {
    // In a picture of 4 rows, row 0 goes to array row 3 and row 3 to array row 0.
    const int32_t y = topDown ? row : a.height - 1 - row;
    a.at(3 * x, y) = static_cast<uint8_t>(qBlue(c));
    a.at(3 * x + 1, y) = static_cast<uint8_t>(qGreen(c));
    a.at(3 * x + 2, y) = static_cast<uint8_t>(qRed(c));
  });
  return a;
}

PixelArray3D ReadPixels3D(const QImage& image) {
  PixelArray3D a;
  if (image.isNull()) return a;
  a.width = image.width();
  a.height = image.height();
  // Starting with size_t keeps the whole product from overflowing 32 bits.
  a.bytes.assign(static_cast<size_t>(3) * a.width * a.height, 0);
  EachPixel(image, [&](int32_t row, int32_t x, QRgb c) {
    uint8_t* p = &a.bytes[3 * (x + static_cast<size_t>(a.width) * (a.height - 1 - row))];
    p[0] = static_cast<uint8_t>(qBlue(c));
    p[1] = static_cast<uint8_t>(qGreen(c));
    p[2] = static_cast<uint8_t>(qRed(c));
  });
  return a;
}

std::vector<uint8_t> ReadPixelStream(const QImage& image) {
  if (image.isNull()) return {};
  const int32_t s = RowLength(image.width());
  // 5 x 4 pixels give rows of 16 bytes, so 65 bytes with the spare one.
  std::vector<uint8_t> a(static_cast<size_t>(s) * image.height() + 1, 0);
  EachPixel(image, [&](int32_t row, int32_t x, QRgb c) {
    uint8_t* p = &a[static_cast<size_t>(image.height() - 1 - row) * s + 3 * x];
    p[0] = static_cast<uint8_t>(qBlue(c));
    p[1] = static_cast<uint8_t>(qGreen(c));
    p[2] = static_cast<uint8_t>(qRed(c));
  });
  return a;
}

QImage PicturePixels2D(const PixelArray2D& data, int32_t width, int32_t height, bool topDown) {
  // The array may be larger than the picture asked for, but a row must hold all its pixels and the
  // rows must all be there.
  if (width <= 0 || height <= 0 || data.stride < 3 * width ||
      data.bytes.size() < static_cast<size_t>(data.stride) * height)
    return {};
  return MakePicture(width, height, [&](int32_t row, int32_t x) {
    // The flip uses the requested height, not the array's: with height 4, picture row 0 comes from
    // array row 3 even if the array has 10 rows.
    const int32_t y = topDown ? row : height - 1 - row;
    return Bgr(&data.bytes[static_cast<size_t>(y) * data.stride + 3 * x]);
  });
}

QImage PicturePixels3D(const PixelArray3D& data, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0 || data.width < width || data.height < height) return {};
  return MakePicture(width, height, [&](int32_t row, int32_t x) {
    // Rows are stepped by the array's own width, so a narrower picture skips the rest of each row.
    // The bytes must match the array's width and height fields, which are all that is checked.
    return Bgr(&data.bytes[3 * (x + static_cast<size_t>(data.width) * (height - 1 - row))]);
  });
}

QImage PicturePixelStream(const std::vector<uint8_t>& data, int32_t width, int32_t height) {
  // A stream carries no row length, so it is derived from the requested width, which must be the
  // width the stream was made with. The spare byte is not required.
  const int32_t s = RowLength(width);
  if (width <= 0 || height <= 0 || data.size() < static_cast<size_t>(s) * height) return {};
  return MakePicture(width, height, [&](int32_t row, int32_t x) {
    return Bgr(&data[static_cast<size_t>(height - 1 - row) * s + 3 * x]);
  });
}

}  // namespace retouch
