#include "platform/gdi/picture_bytes.h"

#include <QBuffer>
#include <QImageReader>

#include "platform/gdi/bitmaps.h"

namespace gdi {

QImage DecodePictureBytes(const void* data, size_t size) {
  if (!data || size == 0 || size > static_cast<size_t>(INT32_MAX)) return {};
  QByteArray bytes = QByteArray::fromRawData(static_cast<const char*>(data), static_cast<qsizetype>(size));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  const QSize claimed = reader.size();
  if (claimed.isValid()) {
    if (!WithinDecodeCeiling(claimed.width(), claimed.height())) return {};
    // Checked here, so Qt's own smaller allocation limit does not refuse it as well.
    reader.setAllocationLimit(0);
  }
  return reader.read();
}

}  // namespace gdi
