/*
 * Loads a picture in two stages: Plan settles the result's size and the rectangle the picture
 * covers, and Compose draws the picture there on the back colour. PictureFile adds a choice of
 * decoder in front of them: it reads the header first, tries a reduced decode when the picture is
 * to be shrunk, and otherwise decodes the whole file once and keeps it. The caller's width and
 * height are written only after an image has been made, so a failed load leaves them alone.
 */
#include "canvas/load_picture_gdiplus.h"

#include <QPainter>
#include <cmath>
#include <optional>

#include "canvas/region_pictures.h"
#include "canvas/vb_math.h"
#include "common/colors.h"
#include "common/program_state.h"
#include "platform/gdiplus/image.h"

namespace canvas {
namespace {

// The loader's result for a W x H picture: its size and the rectangle the picture covers.
struct Layout {
  int32_t w = 0, h = 0;
  QRect target;
};

// Nullopt when no bitmap can be made of the size chosen.
std::optional<Layout> Plan(int W, int H, int32_t width, int32_t height, const LoadPictureOptions& options) {
  int32_t w = width, h = height;
  if (w == -1 || h == -1) {
    int32_t limit = options.MaxPixels;
    // A program limit of zero or less counts as not set and gives way to the default.
    if (limit == -1) limit = common::Program().MaxPixels > 0 ? common::Program().MaxPixels : kDefaultMaxPixels;
    const QSize s = LoaderTargetSize(W, H, limit);
    w = s.width(), h = s.height();
  }
  // The product is taken in 64 bits because two valid int32 sides can overflow. The bound keeps a
  // bitmap of 4 bytes a pixel within INT32_MAX bytes: 40000 x 20000 is refused.
  if (w <= 0 || h <= 0 || int64_t{w} * h > int64_t{INT32_MAX} / 4) return std::nullopt;
  Layout layout{w, h, QRect(0, 0, w, h)};
  if (options.RetainRatio) {
    // The side that runs out first is filled and the other follows from the picture's ratio. A 400
    // x 200 picture in 300 x 300 has a = 2 and b = 1, so it becomes 300 x 150, placed at y = 75.
    const double a = double(W) / H, b = double(w) / h;
    int dw, dh;
    if (b < a) dw = w, dh = RoundEvenInt(w / a);
    else dw = RoundEvenInt(h * a), dh = h;
    layout.target = QRect(RoundEvenInt((w - dw) / 2.0), RoundEvenInt((h - dh) / 2.0), dw, dh);
  }
  return layout;
}

// False is the cautious answer: it only costs Compose its shortcut. Alpha formats other than the
// two read here are therefore reported as not opaque without a scan.
bool Opaque(const QImage& image) {
  if (!image.hasAlphaChannel()) return true;
  if (image.format() != QImage::Format_ARGB32_Premultiplied && image.format() != QImage::Format_ARGB32) return false;
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(row[x]) != 255) return false;
  }
  return true;
}

// The picture, whole or already at the target's size, laid on the back colour.
QImage Compose(QImage picture, const Layout& layout, const LoadPictureOptions& options) {
  const QRect& target = layout.target;
  // An opaque picture that covers the whole result is the result: no second bitmap.
  if (picture.size() == target.size() && target == QRect(0, 0, layout.w, layout.h) && Opaque(picture))
    return std::move(picture).convertToFormat(QImage::Format_RGB32);
  QImage out(layout.w, layout.h, QImage::Format_RGB32);
  if (out.isNull()) return QImage();
  // An OLE colour keeps red in its lowest byte, the reverse of QRgb: 0xFF8000 gives red 0, green
  // 0x80 and blue 0xFF.
  const int32_t back = options.BackColor == -1 ? static_cast<int32_t>(common::kLoaderBackColor) : options.BackColor;
  out.fill(QColor(back & 0xFF, (back >> 8) & 0xFF, (back >> 16) & 0xFF));
  if (target.width() > 0 && target.height() > 0) {
    // Scaled first with the filtering resampler, then laid on the back colour, so partly
    // transparent pixels blend with it.
    if (picture.size() != target.size())
      picture = picture.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The painter lives inside this block so that it has finished with the bitmap before the
    // bitmap is returned.
    QPainter p(&out);
    p.drawImage(target.topLeft(), picture);
  }
  return out;
}

}  // namespace

QSize LoaderTargetSize(int width, int height, int32_t maxPixels) {
  if (width <= 0 || height <= 0 || maxPixels <= 0) return QSize(width, height);
  // Worked out in double, since the area of a large picture can overflow an int. For 4000 x 3000
  // and a limit of 3,000,000 the ratio is 4, the width sqrt(4/3 * 3,000,000) = 2000 and the height
  // 1500.
  const double ratio = double(width) * double(height) / double(maxPixels);
  if (ratio < 1) return QSize(width, height);
  const int w = RoundEvenInt(std::sqrt(double(width) / double(height) * maxPixels));
  const int h = RoundEvenInt(double(height) / double(width) * w);
  return QSize(w, h);
}

QImage LoadPictureGDIPlus(const QImage& image, int32_t& width, int32_t& height, const LoadPictureOptions& options) {
  if (image.isNull()) return QImage();
  const std::optional<Layout> layout = Plan(image.width(), image.height(), width, height, options);
  if (!layout) return QImage();
  QImage out = Compose(image, *layout, options);
  if (out.isNull()) return QImage();
  width = layout->w;
  height = layout->h;
  return out;
}

PictureFile::PictureFile(const QString& path) : path_(path) {
  gdiplus::ImageFileInfo info;
  // On failure size_ stays empty and reducedScale_ false, which sends Load straight to the whole
  // decode.
  if (gdiplus::GetImageFileInfo(path.toStdString(), &info) == gdiplus::Ok) {
    size_ = QSize(info.width, info.height);
    reducedScale_ = info.reducedScale;
  }
}

QSize PictureFile::Size() {
  if (size_.isEmpty() && !decodedWhole_) {
    // Set before the result is known, so a file that failed to decode is not tried again by Size
    // or Load.
    decodedWhole_ = true;
    whole_ = LoadWorkingPicture(path_.toStdString());
    size_ = whole_.size();
  }
  return size_;
}

QImage PictureFile::Load(int32_t& width, int32_t& height, const LoadPictureOptions& options) {
  unreadable_ = false;
  if (reducedScale_ && !decodedWhole_ && !size_.isEmpty()) {
    // Drawn smaller than it is: decoded at the size it is drawn at, where the format allows.
    const std::optional<Layout> layout = Plan(size_.width(), size_.height(), width, height, options);
    // Both sides must shrink. When this route fails at any step, control falls through to the
    // whole decode below.
    if (layout && layout->target.width() < size_.width() && layout->target.height() < size_.height() &&
        !layout->target.isEmpty()) {
      gdiplus::GpImage* image = nullptr;
      if (gdiplus::LoadImageFileAtSize(path_.toStdString(), layout->target.width(), layout->target.height(), &image) ==
              gdiplus::Ok &&
          image) {
        QImage picture = image->Upright();
        gdiplus::GdipDisposeImage(image);
        QImage out = Compose(std::move(picture), *layout, options);
        if (!out.isNull()) {
          width = layout->w;
          height = layout->h;
          return out;
        }
      }
    }
  }
  if (!decodedWhole_) {
    decodedWhole_ = true;
    whole_ = LoadWorkingPicture(path_.toStdString());
    if (!whole_.isNull()) size_ = whole_.size();
  }
  if (whole_.isNull()) {
    // Means that decoding failed. A size for which no bitmap can be made also gives a null image,
    // but leaves this flag false.
    unreadable_ = true;
    return QImage();
  }
  return LoadPictureGDIPlus(whole_, width, height, options);
}

QImage LoadPictureGDIPlus(const QString& path, int32_t& width, int32_t& height, const LoadPictureOptions& options,
                          QString* error) {
  PictureFile file(path);
  QImage out = file.Load(width, height, options);
  if (file.Unreadable() && error) *error = QStringLiteral("Error loading picture ") + path;
  return out;
}

}  // namespace canvas
