#include "canvas/compositor.h"

#include <QPainter>
#include <map>

#include "canvas/drawing_cache.h"
#include "canvas/path_geometry.h"
#include "canvas/path_style.h"
#include "canvas/sprite_transform.h"
#include "platform/gdiplus/graphics.h"
#include "platform/gdiplus/path_drawing.h"

namespace canvas {

namespace {

using records::kMaxPaths;

class Composer {
 public:
  Composer(Document& doc, gdiplus::Graphics& g, const Surfaces& surfaces, const ComposeEnvironment& env,
           ComposeReport& report)
      : doc_(doc), g_(g), p_(g.Painter()), surfaces_(surfaces), env_(env), report_(report) {}

  void DrawSprite(int s) {
    SpriteRecord& sprite = doc_.Sprites[s];
    sprite.Center = CenterOf(sprite.Bounds);
    transform_ = PathTransform(sprite.Angle, sprite.Center);
    const int count = std::min<int>(sprite.PathCount, kMaxPaths);
    for (int i = 1; i <= count; ++i) {
      const int n = sprite.PathList[i];
      if (n >= 0 && n <= kMaxPaths) DrawPath(s, n);
    }
  }

 private:
  void DrawPath(int s, int n) {
    SpriteRecord& sprite = doc_.Sprites[s];
    const PathRecord& rec = doc_.PathTable[s][n];
    const PathRecord& style = doc_.PathTable[s][StylePathOf(doc_, s, n)];
    // Every path starts afresh: the object's turn, no clip.
    g_.SetWorldTransform(transform_);
    p_.setClipping(false);
    if (rec.Closed != -1) {
      // The gradient spans the region-1 bounds last recorded in this composition; before
      // any, its ends coincide and no gradient pen can be made.
      if (auto pen = MakeOpenBorderPen(style, region1Bounds_)) StrokeOpenPath(p_, *pen, doc_, s, n);
      return;
    }
    PlaceholderRequest request;
    const gdiplus::GraphicsPath path = BuildClosedPath(doc_, s, n, [&](gdiplus::GraphicsPath& gp, const QRect& box) {
      AddTextBox(gp, sprite, box, env_.Language, request, env_.Cache);
    });
    // The path is the clip of its drawing; its bounds span the gradients.
    QRect bounds = path.GetBounds().toAlignedRect();
    if (n == sprite.Region1Path) region1Bounds_ = bounds;

    if (n == sprite.Region1Path && rec.FillType == records::FillPicture && sprite.Region1HasPic == -1) {
      DrawRegion1Picture(s, path, bounds);
    } else if (rec.InRegion2 == -1 && sprite.Kind == records::SpriteRegion2Picture && sprite.Region2HasPic == -1 &&
               InPaths(sprite.Region2Path) && doc_.PathTable[s][sprite.Region2Path].FillType == records::FillPicture) {
      DrawRegion2Picture(s, path, bounds);
    } else {
      bounds = GrowBounds(bounds);
      if (auto brush = MakeFillBrush(style, bounds)) gdiplus::FillPath(p_, *brush, path);
    }
    if (auto pen = MakeClosedBorderPen(style, bounds)) gdiplus::DrawPath(p_, *pen, path);
    if (request.Set) DrawClickPlaceholder(p_, sprite, request.Rect, surfaces_.pictemplateclick);
  }

  static bool InPaths(int n) { return n >= 0 && n <= kMaxPaths; }

  // A region picture from its working file (turned by its orientation), or from its box.
  QImage Source(int s, int region) {
    SpriteRecord& sprite = doc_.Sprites[s];
    const bool fromFile = (region == 1 ? doc_.PicFromFile[s].Region1 : doc_.PicFromFile[s].Region2) == -1;
    if (!fromFile) return region == 1 ? doc_.picBoxClip[s] : doc_.picBoxClipBpath[s];
    auto& field = region == 1 ? sprite.Pic1File : sprite.Pic2File;
    const QString name = field.Trimmed();
    field = name;
    const int orientation = region == 1 ? sprite.Pic1Orientation : sprite.Pic2Orientation;
    const auto key = std::make_pair(name, orientation);
    if (auto it = loaded_.find(key); it != loaded_.end()) return it->second;
    QImage img;
    if (const auto file = ResolvePictureName(name, env_.ProgramFolder); file && env_.LoadPicture)
      img = env_.Cache ? env_.Cache->WorkingPicture(*file, orientation, env_.LoadPicture)
                       : LoadTurnedPicture(*file, orientation, env_.LoadPicture);
    if (img.isNull()) {
      // Skipped: the composition goes on, and the caller tells the user.
      if (std::find(report_.UnloadablePictures.begin(), report_.UnloadablePictures.end(), name) ==
          report_.UnloadablePictures.end())
        report_.UnloadablePictures.push_back(name);
    }
    loaded_.emplace(key, img);
    return img;
  }

  void DrawPicture(const gdiplus::GraphicsPath& path, const SpriteRecord& sprite, const QImage& img,
                   const PicturePlacement& place, int alpha) {
    // The clip stays the path as it lies on the surface; the picture is placed about the centre.
    gdiplus::SetClipPath(p_, path, gdiplus::CombineModeIntersect);
    g_.SetWorldTransform(CentredTransform(sprite.Angle, sprite.Center));
    const QRect& d = place.Destination;
    QRect s = place.Source;
    // Opacity through the colour matrix's alpha entry; opaque needs no matrix. The cache
    // holds the pixels the matrix makes, which are then drawn as they are.
    gdiplus::GpImageAttributes attributes;
    bool fade = alpha != 255;
    QImage drawn = img;
    if (fade && env_.Cache) {
      const QRect area = gdiplus::SourceArea(img, QRectF(s));
      if (!area.isEmpty()) {
        drawn = env_.Cache->FadedPicture(img, area, alpha);
        s.translate(-area.topLeft());
        fade = false;
      }
    }
    if (fade) {
      const gdiplus::ColorMatrix m = OpacityMatrix(alpha);
      gdiplus::GdipSetImageAttributesColorMatrix(&attributes, gdiplus::ColorAdjustTypeDefault, true, &m, nullptr,
                                                 gdiplus::ColorMatrixFlagsDefault);
    }
    gdiplus::GpImage image(drawn);
    gdiplus::GdipDrawImageRectRectI(&g_, &image, d.x(), d.y(), d.width(), d.height(), s.x(), s.y(), s.width(),
                                    s.height(), gdiplus::UnitPixel, fade ? &attributes : nullptr);
    g_.SetWorldTransform(transform_);
    p_.setClipping(false);
  }

  void DrawRegion1Picture(int s, const gdiplus::GraphicsPath& path, const QRect& bounds) {
    (void)bounds;
    const SpriteRecord& sprite = doc_.Sprites[s];
    const QImage img = Source(s, 1);
    if (img.isNull()) return;
    const auto place = Region1Placement(sprite.Bounds.Width, doc_.Pic1Frame[s], sprite.Crop1, img.size());
    if (!place) return;
    DrawPicture(path, sprite, img, *place, doc_.PathTable[s][sprite.Region1Path].FillAlpha);
  }

  void DrawRegion2Picture(int s, const gdiplus::GraphicsPath& path, const QRect& bounds) {
    const SpriteRecord& sprite = doc_.Sprites[s];
    if (!InPaths(sprite.Region2PicPath)) return;
    const auto corners = CurveCorners(doc_, s, doc_.PathTable[s][sprite.Region2PicPath].FirstCurve);
    if (!corners) return;
    const QRect G = CurveBox(records::CurveRectangle, (*corners)[0], (*corners)[1], (*corners)[2]);
    const QImage img = Source(s, 2);
    if (img.isNull()) return;
    const auto place = Region2Placement(doc_.Pic2Frame[s], sprite.Crop2, img.size(), G, bounds, sprite.Center);
    if (!place) return;
    DrawPicture(path, sprite, img, *place, doc_.PathTable[s][sprite.Region2Path].FillAlpha);
  }

  Document& doc_;
  gdiplus::Graphics& g_;
  QPainter& p_;
  const Surfaces& surfaces_;
  const ComposeEnvironment& env_;
  ComposeReport& report_;
  QTransform transform_;
  // The clip bounds of the last region-1 path drawn, by any object; carried from one
  // object to the next and (0, 0, 0, 0) until the first.
  QRect region1Bounds_{0, 0, 0, 0};
  std::map<std::pair<QString, int>, QImage> loaded_;
};

bool Paintable(QImage::Format f) {
  return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied;
}

}  // namespace

ComposeReport ComposePicture(Document& doc, Surfaces& surfaces, const ComposeEnvironment& env) {
  ComposeReport report;
  surfaces.picActual = surfaces.PicOriginal;
  if (!surfaces.picActual.isNull() && !Paintable(surfaces.picActual.format()))
    surfaces.picActual = surfaces.picActual.convertToFormat(QImage::Format_RGB32);
  report.CanvasWidth = surfaces.picActual.width();
  report.CanvasHeight = surfaces.picActual.height();
  report.PictureSizeText = QStringLiteral("%1 X %2").arg(report.CanvasWidth).arg(report.CanvasHeight);
  if (surfaces.picActual.isNull()) return report;

  const int count = std::clamp<int>(doc.SpriteCount, 0, kSlotCount - 1);
  bool anything = false;
  for (int pos = 1; pos <= count && !anything; ++pos) anything = doc.ZOrder[pos] != ZOrderFree;
  if (!anything) return report;  // the background alone, untouched

  gdiplus::Graphics g(&surfaces.picActual);
  gdiplus::SetSmoothingMode(g.Painter(), gdiplus::SmoothingModeHighQuality);
  Composer composer(doc, g, surfaces, env, report);
  for (int pos = 1; pos <= count; ++pos) {
    const int s = doc.ZOrder[pos];
    if (s == ZOrderFree) continue;
    // A stacking entry that names no object slot is left out; every table index the
    // steps read is checked where it is read.
    if (s < 1 || s >= kBlankSlot) {
      report.SkippedSlots.push_back(s);
      continue;
    }
    composer.DrawSprite(s);
  }
  return report;
}

}  // namespace canvas
