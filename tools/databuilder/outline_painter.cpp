// Icons drawn from the records themselves: each path's curves as a painter path, filled
// and outlined in the path's style, the object turned about its centre. A stand-in for
// artwork, so every shape and template has an icon without one being drawn by hand.
#include <QPainter>
#include <QPainterPath>

#include "databuilder/record_geometry.h"
#include "databuilder/record_sources.h"

namespace databuilder {

using namespace records;

QImage DrawOutlines(const std::vector<const StoredObject*>& objects, const QRect& frame, QSize size, QColor background,
                    bool transparentBackground) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(transparentBackground ? QColor(Qt::transparent) : background);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const double margin = 2;
  const double scale = std::min((size.width() - 2 * margin) / frame.width(), (size.height() - 2 * margin) / frame.height());
  p.translate(size.width() / 2.0, size.height() / 2.0);
  p.scale(scale, scale);
  p.translate(-frame.center().x(), -frame.center().y());
  for (const StoredObject* o : objects) {
    p.save();
    const QPointF centre(o->sprite.Center.X, o->sprite.Center.Y);
    p.translate(centre);
    p.rotate(o->sprite.Angle);
    p.translate(-centre);
    for (int k = 1; k <= o->sprite.PathCount; ++k) {
      const int number = o->sprite.PathList[k];
      for (const StoredPath& sp : o->paths) {
        if (sp.number != number) continue;
        const QPainterPath path = GeometryOf(*o, sp).path;
        if (path.isEmpty()) continue;
        const PathRecord& r = sp.record;
        const QRectF box = path.boundingRect();
        if (r.FillType == FillPicture) p.fillPath(path, QColor(0xC8, 0xC8, 0xC8, r.FillAlpha));
        else if (r.Closed) p.fillPath(path, StyleBrush(r.FillType, r.FillColor, r.FillGrad1, r.FillGrad2, r.FillAlpha, box));
        if (r.BorderType != 0 && r.BorderWidth > 0) {
          QPen pen(StyleBrush(r.BorderType, r.BorderColor, r.BorderGrad1, r.BorderGrad2, r.BorderAlpha, box), r.BorderWidth);
          if (r.BorderWidth * scale < 1) pen.setWidthF(1 / scale);  // keep thin borders visible on icons
          p.strokePath(path, pen);
        }
      }
    }
    p.restore();
  }
  p.end();
  return image;
}

}  // namespace databuilder
