#include "canvas/load_picture_gdiplus.h"

#include <QPainter>
#include <cmath>

#include "canvas/region_pictures.h"
#include "canvas/vb_math.h"
#include "common/colors.h"
#include "common/program_state.h"

namespace canvas {

QSize LoaderTargetSize(int width, int height, int32_t maxPixels) {
  if (width <= 0 || height <= 0 || maxPixels <= 0) return QSize(width, height);
  const double ratio = double(width) * double(height) / double(maxPixels);
  if (ratio < 1) return QSize(width, height);
  const int w = RoundEvenInt(std::sqrt(double(width) / double(height) * maxPixels));
  const int h = RoundEvenInt(double(height) / double(width) * w);
  return QSize(w, h);
}

QImage LoadPictureGDIPlus(const QImage& image, int32_t& width, int32_t& height, const LoadPictureOptions& options) {
  if (image.isNull()) return QImage();
  const int W = image.width(), H = image.height();
  int32_t w = width, h = height;
  if (w == -1 || h == -1) {
    int32_t limit = options.MaxPixels;
    if (limit == -1) limit = common::Program().MaxPixels > 0 ? common::Program().MaxPixels : kDefaultMaxPixels;
    const QSize s = LoaderTargetSize(W, H, limit);
    w = s.width(), h = s.height();
  }
  // No bitmap can be made of this size: no picture rather than an empty one.
  if (w <= 0 || h <= 0 || int64_t{w} * h > int64_t{INT32_MAX} / 4) return QImage();
  QImage out(w, h, QImage::Format_RGB32);
  if (out.isNull()) return QImage();
  const int32_t back = options.BackColor == -1 ? static_cast<int32_t>(common::kLoaderBackColor) : options.BackColor;
  out.fill(QColor(back & 0xFF, (back >> 8) & 0xFF, (back >> 16) & 0xFF));

  QRect target(0, 0, w, h);
  if (options.RetainRatio) {
    const double a = double(W) / H, b = double(w) / h;
    int dw, dh;
    if (b < a) dw = w, dh = RoundEvenInt(w / a);
    else dw = RoundEvenInt(h * a), dh = h;
    target = QRect(RoundEvenInt((w - dw) / 2.0), RoundEvenInt((h - dh) / 2.0), dw, dh);
  }
  if (target.width() > 0 && target.height() > 0) {
    // Scaled first with the filtering resampler, then laid on the back colour, so partly
    // transparent pixels blend with it.
    const QImage scaled = image.size() == target.size()
                              ? image
                              : image.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter p(&out);
    p.drawImage(target.topLeft(), scaled);
  }
  width = w;
  height = h;
  return out;
}

QImage LoadPictureGDIPlus(const QString& path, int32_t& width, int32_t& height, const LoadPictureOptions& options,
                          QString* error) {
  const QImage decoded = LoadWorkingPicture(path.toStdString());
  if (decoded.isNull()) {
    if (error) *error = QStringLiteral("Error loading picture ") + path;
    return QImage();
  }
  return LoadPictureGDIPlus(decoded, width, height, options);
}

}  // namespace canvas
