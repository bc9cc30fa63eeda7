/*
 * Turns picture bytes into a picture object by trying the BMP, GIF and JPEG decoders in turn. Each
 * returns 0 for data it refuses, which lets the next one try, and the first bitmap made is wrapped
 * as the picture.
 */
#include "platform/ole/loader.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <cstring>

#include "platform/gdi/gdi.h"

namespace ole {
namespace {

gdi::HBITMAP DecodeJpeg(const uint8_t* data, size_t size) {
  if (size < 3 || data[0] != 0xFF || data[1] != 0xD8 || data[2] != 0xFF) return 0;
  // The array refers to the caller's bytes without copying them, so they must stay valid until the
  // image has been read.
  QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "jpeg");
  // Keeps the pixels as stored, ignoring any orientation noted in the file.
  reader.setAutoTransform(false);
  // The size is asked for before decoding, so an oversized picture is refused before its pixels
  // are allocated.
  const QSize sz = reader.size();
  if (!gdi::WithinDecodeCeiling(sz.width(), sz.height())) return 0;
  // Zero lifts Qt's own allocation limit, leaving the ceiling check above as the bound.
  reader.setAllocationLimit(0);
  QImage image = reader.read();
  if (image.isNull()) return 0;
  // Blue comes first in this format, as in a 24-bit DIB, so rows can be copied unchanged.
  image = image.convertToFormat(QImage::Format_BGR888);
  gdi::BITMAPINFO info;
  info.bmiHeader.biWidth = image.width();
  info.bmiHeader.biHeight = image.height();
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  const gdi::HBITMAP bitmap = gdi::CreateDIBSection(0, &info, gdi::DIB_RGB_COLORS, &bits, 0, 0);
  if (!bitmap) return 0;
  const size_t stride = (static_cast<size_t>(image.width()) * 3 + 3) & ~size_t{3};
  // QImage rows run from the top and the section's from the bottom, so row 0 lands at height - 1.
  for (int y = 0; y < image.height(); ++y)
    std::memcpy(static_cast<uint8_t*>(bits) + static_cast<size_t>(image.height() - 1 - y) * stride, image.constScanLine(y),
                static_cast<size_t>(image.width()) * 3);
  return bitmap;
}

}  // namespace

PicturePtr LoadPictureFromBytes(const uint8_t* data, size_t size) {
  if (!data || size == 0) return nullptr;
  gdi::HBITMAP bitmap = DecodeBmp(data, size);
  if (!bitmap) bitmap = DecodeGif(data, size);
  if (!bitmap) bitmap = DecodeJpeg(data, size);
  if (!bitmap) return nullptr;
  return OleCreatePictureIndirect(PICTYPE_BITMAP, bitmap, true);
}

PicturePtr OleLoadPicture(const StreamPtr& stream) {
  if (!stream) return nullptr;
  const auto& block = stream->Block();
  // Loading starts at the stream's current position, and nothing left to read gives null.
  if (stream->Position() >= block->size()) return nullptr;
  return LoadPictureFromBytes(block->data() + stream->Position(), static_cast<size_t>(block->size() - stream->Position()));
}

}  // namespace ole
