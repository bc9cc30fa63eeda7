/*
 * Copies pixels between a picture box and plain arrays in three layouts: two-dimensional,
 * three-dimensional and a flat byte stream. Reads convert the box's image directly, while writes
 * first build a picture from the array and then pass through Store, which fits it to the box.
 */
#include "retouch/fast_drawing.h"

#include <QCoreApplication>

namespace retouch {

namespace {

// Draws `picture` over the whole image of the box, nearest pixel when the sizes differ,
// then lets pending window messages run once, as every write does.
bool Store(toolkit::PictureBox& box, const QImage& picture) {
  // A null picture leaves the box as it was, and no messages are run.
  if (picture.isNull()) return false;
  QImage& image = box.Image();
  const QImage sized = picture.size() == image.size()
                           ? picture
                           : picture.scaled(image.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
  // The box keeps its own size and pixel format whatever the incoming picture has.
  image = sized.convertToFormat(image.format());
  box.update();
  // Event handlers can run here, before the write returns, so callers must expect re-entry and
  // possibly changed state afterwards.
  QCoreApplication::processEvents();
  return true;
}

}  // namespace

int32_t FastDrawing::GetImageWidth(const toolkit::PictureBox& box) const { return box.Image().width(); }

int32_t FastDrawing::GetImageHeight(const toolkit::PictureBox& box) const { return box.Image().height(); }

int32_t FastDrawing::GetImageStreamLength(const toolkit::PictureBox& box) const {
  return GetImageHeight(box) * RowLength(GetImageWidth(box));
}

void FastDrawing::GetImageData2D(const toolkit::PictureBox& box, PixelArray2D& data, bool correct) const {
  data = ReadPixels2D(box.Image(), correct);
}

// The given w and h describe the array, not the box; a different size is stretched to the box
// without keeping proportions.
bool FastDrawing::SetImageData2D(toolkit::PictureBox& box, int32_t w, int32_t h, const PixelArray2D& data,
                                 bool correct) const {
  return Store(box, PicturePixels2D(data, w, h, correct));
}

void FastDrawing::GetImageData(const toolkit::PictureBox& box, PixelArray3D& data) const {
  data = ReadPixels3D(box.Image());
}

bool FastDrawing::SetImageData(toolkit::PictureBox& box, int32_t w, int32_t h, const PixelArray3D& data) const {
  return Store(box, PicturePixels3D(data, w, h));
}

void FastDrawing::GetImageDataStream(const toolkit::PictureBox& box, std::vector<uint8_t>& data) const {
  data = ReadPixelStream(box.Image());
}

bool FastDrawing::SetImageDataStream(toolkit::PictureBox& box, int32_t w, int32_t h,
                                     const std::vector<uint8_t>& data) const {
  return Store(box, PicturePixelStream(data, w, h));
}

}  // namespace retouch
