/*
 * Looks each result up by its key, makes it on a miss and stamps it with the number of the current
 * redraw. BeginRedraw raises that number and drops entries with older stamps, so it belongs before
 * the drawing of a redraw, not in the middle of it. A reference from TextOutline lasts until its
 * entry is dropped; the pictures are returned as QImage values and can outlive theirs.
 */
#include "canvas/drawing_cache.h"

#include <QFile>
#include <optional>

namespace canvas {

namespace {

std::optional<QByteArray> ReadWhole(const std::filesystem::path& file) {
  QFile f(QString::fromStdString(file.string()));
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray bytes = f.readAll();
  if (f.error() != QFileDevice::NoError) return std::nullopt;
  return bytes;
}

}  // namespace

const QPainterPath& DrawingCache::TextOutline(const QString& text, const gdiplus::FontFamily& family, int32_t style,
                                              float emSize, const QRect& box, const gdiplus::StringFormat& format) {
  TextKey key{text,       family.Name(), style,        emSize, box.x(), box.y(), box.width(), box.height(),
              format.align, format.lineAlign};
  auto it = texts_.find(key);
  if (it == texts_.end())
    it = texts_.emplace(std::move(key), Text{gdiplus::LayoutString(text, family, style, emSize, QRectF(box), format)})
             .first;
  it->second.used = redraw_;
  return it->second.outline;
}

QImage DrawingCache::WorkingPicture(const std::filesystem::path& file, int orientation, const PictureLoader& load) {
  PictureKey key{file.string(), orientation};
  const auto bytes = ReadWhole(file);
  auto it = pictures_.find(key);
  // Without readable bytes nothing can be compared: an old entry goes, the loader still gets its
  // try, and its result is returned but not kept.
  if (it != pictures_.end() && bytes && it->second.bytes == *bytes) {
    it->second.used = redraw_;
    return it->second.image;
  }
  if (it != pictures_.end()) pictures_.erase(it);
  const QImage img = LoadTurnedPicture(file, orientation, load);
  if (img.isNull()) return img;
  // Kept only when the file still holds the bytes compared above, so a file that changed
  // while it was decoded is decoded again next time.
  if (bytes && ReadWhole(file) == bytes) pictures_.emplace(std::move(key), Picture{*bytes, img, redraw_});
  return img;
}

QImage DrawingCache::FadedPicture(const QImage& picture, const QRect& area, int alpha) {
  FadedKey key{picture.cacheKey(), area.x(), area.y(), area.width(), area.height(), alpha};
  auto it = faded_.find(key);
  if (it == faded_.end())
    it = faded_.emplace(key, Faded{picture, gdiplus::ApplyColorMatrix(picture.copy(area), OpacityMatrix(alpha))}).first;
  it->second.used = redraw_;
  return it->second.faded;
}

void DrawingCache::BeginRedraw() {
  // Entries stamped 7 survive the step from 7 to 8; those stamped 6 or less go.
  const uint64_t keep = redraw_;
  ++redraw_;
  std::erase_if(texts_, [keep](const auto& e) { return e.second.used < keep; });
  std::erase_if(pictures_, [keep](const auto& e) { return e.second.used < keep; });
  std::erase_if(faded_, [keep](const auto& e) { return e.second.used < keep; });
}

}  // namespace canvas
