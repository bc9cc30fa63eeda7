/*
 * Draws pictures into rectangles of a target image, plainly or through the colour matrix, and
 * swaps one colour for the key colour. The drawing routines do nothing for null images or empty
 * rectangles. ReplaceImageColor takes the longer way through a pixel array, changes it there and
 * builds a new picture.
 */
#include "retouch/matrix_drawing.h"

#include <QPainter>

#include "retouch/pixel_tones.h"
#include "retouch/pixel_transfer.h"

namespace retouch {

QImage ThroughMatrix(const QImage& picture, const AdjustMatrix& matrix) {
  if (picture.isNull()) return picture;
  // Back to RGB32, so callers get the same opaque format whatever the matrix step returns.
  return gdiplus::ApplyColorMatrix(picture, ToColorMatrix(matrix)).convertToFormat(QImage::Format_RGB32);
}

void DrawFitted(const QImage& source, QImage& target, const IntRect& r, qreal opacity) {
  if (source.isNull() || target.isNull() || r.width <= 0 || r.height <= 0) return;
  QPainter p(&target);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // Below 1 the picture is blended with what the target already shows.
  p.setOpacity(opacity);
  p.drawImage(QRect(r.left, r.top, r.width, r.height), source);
}

void DrawThroughMatrix(const QImage& source, QImage& target, const IntRect& r, const AdjustMatrix& matrix) {
  if (source.isNull() || target.isNull() || r.width <= 0 || r.height <= 0) return;
  // Scale first, so a step costs one pass over the view-sized picture only.
  const QImage scaled = source.size() == QSize(r.width, r.height)
                            ? source
                            : source.scaled(r.width, r.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QPainter p(&target);
  p.drawImage(r.left, r.top, ThroughMatrix(scaled, matrix));
}

void ReplaceImageColor(QImage& picture, uint32_t color, uint32_t keyColor) {
  if (picture.isNull()) return;
  PixelArray2D data = ReadPixels2D(picture);
  ReplaceColor(data, color, keyColor);
  // Reading and writing both use bottom-up rows, so the flips cancel; the last conversion restores
  // the caller's pixel format.
  picture = PicturePixels2D(data, picture.width(), picture.height()).convertToFormat(picture.format());
}

}  // namespace retouch
