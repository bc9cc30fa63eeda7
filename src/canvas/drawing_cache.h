#pragma once
// What the drawing of a composition keeps from one redraw to the next. Every edit ends in a
// full redraw, yet much of what a redraw makes is the same as last time: the glyph outlines
// of the text boxes (shaping and outlining text costs a tenth of a redraw, twice over with
// the pick map), the pictures decoded from working files, and the pixels of region pictures
// shown at an opacity with the opacity applied (a pass over every pixel of the picture).
// Each is a pure result of its key: a text's key holds everything its layout reads, a
// working picture's key the bytes of its file (read again on every use: reading and
// comparing costs little next to decoding), a faded picture's key the identity of the
// picture it came from, so a redraw that takes them from here draws the same pixels as one
// that makes them afresh.
//
// Entries live while they are used: each redraw begins with BeginRedraw, which drops what
// the previous redraw did not use, so the cache holds about one composition's worth.
#include <QByteArray>
#include <QImage>
#include <QPainterPath>
#include <QRect>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "canvas/region_pictures.h"
#include "platform/gdiplus/text_layout.h"

namespace canvas {

class DrawingCache {
 public:
  // The glyph outlines of the text laid out in the box, as gdiplus::LayoutString makes them.
  const QPainterPath& TextOutline(const QString& text, const gdiplus::FontFamily& family, int32_t style, float emSize,
                                  const QRect& box, const gdiplus::StringFormat& format);

  // The picture of a working file turned by its orientation; loaded through `load` and
  // turned when the file is new here or its bytes changed. A file that cannot be read or
  // decoded gives a null image and is not kept.
  QImage WorkingPicture(const std::filesystem::path& file, int orientation, const PictureLoader& load);

  // The area of a region picture with the colour matrix of the opacity applied to it, as
  // a draw at that opacity reads it (gdiplus::SourceArea). The picture's identity is part of
  // the key, so a picture changed in any way is faded again.
  QImage FadedPicture(const QImage& picture, const QRect& area, int alpha);

  // Starts a redraw: what the previous redraw did not use is dropped.
  void BeginRedraw();

  size_t TextCount() const { return texts_.size(); }
  size_t PictureCount() const { return pictures_.size(); }
  size_t FadedCount() const { return faded_.size(); }

 private:
  using TextKey = std::tuple<QString, QString, int32_t, float, int, int, int, int, int, int>;
  struct Text {
    QPainterPath outline;
    uint64_t used = 0;
  };
  using PictureKey = std::pair<std::string, int>;
  struct Picture {
    QByteArray bytes;
    QImage image;
    uint64_t used = 0;
  };

  using FadedKey = std::tuple<qint64, int, int, int, int, int>;
  struct Faded {
    QImage source;  // held so that its identity cannot pass to another picture
    QImage faded;
    uint64_t used = 0;
  };

  uint64_t redraw_ = 1;
  std::map<TextKey, Text> texts_;
  std::map<PictureKey, Picture> pictures_;
  std::map<FadedKey, Faded> faded_;
};

}  // namespace canvas
