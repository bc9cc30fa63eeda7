#include "databuilder/template_icon.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace databuilder::content {
namespace {

using namespace templates;

QColor Ole(int32_t c, int alpha = 255) { return QColor(c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF, std::clamp(alpha, 0, 255)); }

const StoredPath* FindPath(const StoredObject& o, int number) {
  for (const StoredPath& p : o.paths)
    if (p.number == number) return &p;
  return nullptr;
}

// The path's figures and the text boxes it holds.
QPainterPath Geometry(const StoredObject& o, const StoredPath& sp, std::vector<QRectF>& textBoxes) {
  QPainterPath path;
  bool open = false;
  for (const StoredCurve& c : sp.curves) {
    const CurveRecord& r = c.record;
    std::vector<QPointF> pts;
    const int count = r.Kind >= CurveRectangle ? 3 : r.PtCount;
    for (int i = 0; i < count && r.FirstPt + i <= kMaxPoints; ++i) {
      const IntPoint& p = o.points.Pt[static_cast<size_t>(std::max(0, r.FirstPt + i))];
      pts.emplace_back(p.X, p.Y);
    }
    if (pts.empty()) continue;
    if (r.Kind >= CurveRectangle && pts.size() == 3) {
      const QRectF box(pts[0].x(), pts[0].y(), std::abs(pts[2].x() - pts[0].x()), std::abs(pts[2].y() - pts[1].y()));
      if (r.Kind == CurveTextBox) textBoxes.push_back(box);
      else if (r.Kind == CurveRectangle) path.addRect(box);
      else if (r.Kind == CurveRoundRect) path.addRoundedRect(box, box.width() / 8, box.height() / 8);
      else if (r.Kind == CurveEllipse) path.addEllipse(box);
      open = false;
      continue;
    }
    if (!open) path.moveTo(pts[0]);
    else path.lineTo(pts[0]);
    open = true;
    if (r.Kind == CurveLines) {
      for (size_t i = 1; i < pts.size(); ++i) path.lineTo(pts[i]);
    } else if (r.Kind == CurveCardinal) {
      for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const QPointF p0 = i ? pts[i - 1] : pts[i], p1 = pts[i], p2 = pts[i + 1], p3 = i + 2 < pts.size() ? pts[i + 2] : pts[i + 1];
        path.cubicTo(p1 + (p2 - p0) / 6.0, p2 - (p3 - p1) / 6.0, p2);
      }
    } else if (r.Kind == CurveBeziers) {
      for (size_t i = 1; i + 2 < pts.size(); i += 3) path.cubicTo(pts[i], pts[i + 1], pts[i + 2]);
    }
  }
  if (sp.record.Closed && open) path.closeSubpath();
  return path;
}

QBrush Style(int16_t type, int32_t solid, int32_t from, int32_t to, int alpha, const QRectF& box) {
  if (type == FillColor) return QBrush(Ole(solid, alpha));
  if (type >= 2 && type <= 4) {
    QLinearGradient g(box.topLeft(), type == 2 ? box.bottomLeft() : type == 3 ? box.topRight() : box.bottomRight());
    g.setColorAt(0, Ole(from, alpha));
    g.setColorAt(1, Ole(to, alpha));
    return QBrush(g);
  }
  return Qt::NoBrush;
}

void DrawText(QPainter& p, const SpriteRecord& s, const QRectF& box, const QBrush& fill) {
  const QString text = s.UserPicSlot == -1 ? QString("Click to select") : s.Text.Text.Trimmed();
  if (text.isEmpty() || (!s.HasText && s.UserPicSlot != -1)) return;
  QFont font(s.Text.FontName.Trimmed().isEmpty() ? QString("DejaVu Sans") : s.Text.FontName.Trimmed());
  font.setPixelSize(std::max(1, s.UserPicSlot == -1 ? 60 : s.Text.FontSize * 2));
  font.setBold(s.Text.Bold == -1);
  font.setItalic(s.Text.Italic == -1);
  font.setUnderline(s.Text.Underline == -1);
  const int h = s.Text.TextAlign == 0 ? Qt::AlignLeft : s.Text.TextAlign == 2 ? Qt::AlignRight : Qt::AlignHCenter;
  const int v = s.Text.LineAlign == 0 ? Qt::AlignTop : s.Text.LineAlign == 2 ? Qt::AlignBottom : Qt::AlignVCenter;
  p.setFont(font);
  p.setPen(QPen(fill, 1));
  p.drawText(box, h | v | Qt::TextWordWrap, text);
}

}  // namespace

QImage DrawTemplateIcon(const StoredComposition& c, const IconPictureLookup& pictures) {
  const TemplateMasterRecord& m = c.master;
  QImage image(kTemplateIconWidth, kTemplateIconHeight, QImage::Format_ARGB32_Premultiplied);
  image.fill(Ole(m.BackColor));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.setRenderHint(QPainter::TextAntialiasing);
  const double width = std::max(1, m.Width), height = std::max(1, m.Height);
  const double scale = std::min(kTemplateIconWidth / width, kTemplateIconHeight / height);
  p.translate((kTemplateIconWidth - width * scale) / 2, (kTemplateIconHeight - height * scale) / 2);
  p.scale(scale, scale);
  if (m.BackgroundKind == BackgroundPicture) {
    const QImage back = pictures(m.BackgroundFile.Trimmed(), m.PicFromFile[0].Region1 == -1);
    if (!back.isNull()) p.drawImage(QRectF(0, 0, width, height), back);
  }
  for (int z = 1; z <= m.SpriteCount; ++z) {
    const int n = m.ZOrder[static_cast<size_t>(z)];
    if (n < 1 || n > static_cast<int>(c.objects.size())) continue;
    const StoredObject& o = c.objects[static_cast<size_t>(n - 1)];
    const SpriteRecord& s = o.sprite;
    if (s.Name.Is(u"Deleted")) continue;
    p.save();
    const QPointF centre(s.Center.X, s.Center.Y);
    p.translate(centre);
    p.rotate(s.Angle);
    p.translate(-centre);
    for (int k = 1; k <= s.PathCount && k <= kMaxPaths; ++k) {
      const StoredPath* sp = FindPath(o, s.PathList[static_cast<size_t>(k)]);
      if (!sp) continue;
      const StoredPath* style = sp->record.InRegion2 == -1 ? FindPath(o, s.Region2Path) : sp;
      if (!style) style = sp;
      const PathRecord& r = style->record;
      std::vector<QRectF> boxes;
      const QPainterPath path = Geometry(o, *sp, boxes);
      const QRectF box = path.boundingRect();
      if (!path.isEmpty()) {
        if (r.FillType == FillPicture) {
          const bool region1 = sp->number == s.Region1Path;
          const QString name = (region1 ? s.Pic1File : s.Pic2File).Trimmed();
          const auto& flags = m.PicFromFile[static_cast<size_t>(n)];
          const QImage pic = name == "none" ? QImage() : pictures(name, (region1 ? flags.Region1 : flags.Region2) == -1);
          p.save();
          p.setClipPath(path, Qt::IntersectClip);
          if (pic.isNull()) p.fillPath(path, QColor(200, 200, 200, r.FillAlpha));
          else p.drawImage(box, pic);
          p.restore();
        } else if (sp->record.Closed) {
          p.fillPath(path, Style(r.FillType, r.FillColor, r.FillGrad1, r.FillGrad2, r.FillAlpha, box));
        }
        if (r.BorderType != 0 && r.BorderWidth > 0) {
          QPen pen(Style(r.BorderType, r.BorderColor, r.BorderGrad1, r.BorderGrad2, r.BorderAlpha, box), r.BorderWidth);
          if (r.BorderWidth * scale < 1) pen.setWidthF(1 / scale);
          p.strokePath(path, pen);
        }
      }
      for (const QRectF& b : boxes)
        DrawText(p, s, b, Style(r.FillType == FillNone ? static_cast<int16_t>(FillColor) : r.FillType, r.FillColor, r.FillGrad1, r.FillGrad2, r.FillAlpha, b));
    }
    p.restore();
  }
  p.end();
  return image;
}

}  // namespace databuilder::content
