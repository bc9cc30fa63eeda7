/*
 * Copies a QImage into the bottom-up pixel buffer that the encoders read, and classifies its
 * transparency on the way. A null or refused image leaves the host empty, with type imgNone.
 */
#include "databuilder/image_host.h"

#include <cstring>

namespace databuilder {

ImageHost::ImageHost(const QImage& source) {
  const QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (image.isNull() || !InitializeDIB(image.width(), image.height())) return;
  bool opaque = true, simple = true;
  for (int y = 0; y < height_; ++y) {
    // Format_ARGB32_Premultiplied is B, G, R, A in memory; the host wants the bottom row first.
    const uint8_t* row = image.constScanLine(y);
    std::memcpy(&bits_[static_cast<size_t>(height_ - 1 - y) * width_ * 4], row, static_cast<size_t>(width_) * 4);
    for (int x = 0; x < width_; ++x) {
      const uint8_t a = row[4 * x + 3];
      opaque = opaque && a == 255;
      simple = simple && (a == 0 || a == 255);
    }
  }
  // Alpha of only 0 and 255 counts as simple; one value in between makes it complex.
  alpha_ = opaque ? codecs::AlphaNone : simple ? codecs::AlphaSimple : codecs::AlphaComplex;
  type_ = codecs::imgBitmap;
}

bool ImageHost::InitializeDIB(int32_t width, int32_t height) {
  DestroyDIB();
  // The product is taken in 64 bits so it cannot overflow. The old picture is already gone when a
  // size is refused.
  if (width <= 0 || height <= 0 || int64_t{width} * height > (int64_t{1} << 28)) return false;
  bits_.assign(static_cast<size_t>(width) * height * 4, 0);
  width_ = width, height_ = height;
  type_ = codecs::imgBlank;
  alpha_ = codecs::AlphaSimple;
  return true;
}

void ImageHost::DestroyDIB() {
  bits_.clear();
  width_ = height_ = 0;
  alpha_ = 0;
  type_ = codecs::imgNone;
}

}  // namespace databuilder
