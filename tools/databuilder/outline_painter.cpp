// Icons drawn from the records themselves: each path's curves as a painter path, filled
// and outlined in the path's style, the object turned about its centre. A stand-in for
// artwork, so every shape and template has an icon without one being drawn by hand.
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "databuilder/record_sources.h"

namespace databuilder {
namespace {

using namespace templates;

QColor Ole(int32_t c, int alpha = 255) { return QColor(c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF, std::clamp(alpha, 0, 255)); }

void AddCardinal(QPainterPath& path, const std::vector<QPointF>& p) {
  // Catmull-Rom through the points, tension 0.5.
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    const QPointF p0 = i ? p[i - 1] : p[i], p1 = p[i], p2 = p[i + 1], p3 = i + 2 < p.size() ? p[i + 2] : p[i + 1];
    path.cubicTo(p1 + (p2 - p0) / 6.0, p2 - (p3 - p1) / 6.0, p2);
  }
}

QPainterPath PathOf(const StoredObject& o, const StoredPath& sp, bool& textOnly) {
  QPainterPath path;
  textOnly = true;
  bool open = false;
  for (const StoredCurve& c : sp.curves) {
    const CurveRecord& r = c.record;
    std::vector<QPointF> pts;
    const int count = r.Kind >= CurveRectangle ? 3 : r.PtCount;
    for (int i = 0; i < count && r.FirstPt + i <= kMaxPoints; ++i) {
      const IntPoint& p = o.points.Pt[std::max(0, r.FirstPt + i)];
      pts.emplace_back(p.X, p.Y);
    }
    if (pts.empty()) continue;
    if (r.Kind == CurveTextBox) continue;
    textOnly = false;
    if (r.Kind >= CurveRectangle && pts.size() == 3) {
      const QRectF box(pts[0].x(), pts[0].y(), std::abs(pts[2].x() - pts[0].x()), std::abs(pts[2].y() - pts[1].y()));
      if (r.Kind == CurveRectangle) path.addRect(box);
      if (r.Kind == CurveRoundRect) path.addRoundedRect(box, box.width() / 8, box.height() / 8);
      if (r.Kind == CurveEllipse) path.addEllipse(box);
      open = false;
      continue;
    }
    if (!open) path.moveTo(pts[0]);
    else path.lineTo(pts[0]);
    open = true;
    if (r.Kind == CurveLines) {
      for (size_t i = 1; i < pts.size(); ++i) path.lineTo(pts[i]);
    } else if (r.Kind == CurveCardinal) {
      AddCardinal(path, pts);
    } else if (r.Kind == CurveBeziers) {
      for (size_t i = 1; i + 2 < pts.size(); i += 3) path.cubicTo(pts[i], pts[i + 1], pts[i + 2]);
    }
  }
  if (sp.record.Closed && open) path.closeSubpath();
  return path;
}

QBrush StyleBrush(int16_t type, int32_t solid, int32_t from, int32_t to, int alpha, const QRectF& box) {
  if (type == 1) return QBrush(Ole(solid, alpha));
  if (type >= 2 && type <= 4) {
    QLinearGradient g(box.topLeft(), type == 2 ? box.bottomLeft() : type == 3 ? box.topRight() : box.bottomRight());
    g.setColorAt(0, Ole(from, alpha));
    g.setColorAt(1, Ole(to, alpha));
    return QBrush(g);
  }
  return Qt::NoBrush;
}

}  // namespace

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
        bool textOnly = true;
        const QPainterPath path = PathOf(*o, sp, textOnly);
        if (textOnly) continue;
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
