/*
 * Paints a stored template into a small picture of fixed size. One transform fits the template
 * into the icon, so everything after it is drawn in template units. The background comes first,
 * then the objects from the bottom of the stacking order up, and within an object each path gets
 * its fill, border and text in turn. Outlines and text boxes come from GeometryOf, pictures from
 * the caller's lookup.
 */
#include "databuilder/template_icon.h"

#include "databuilder/record_geometry.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace databuilder::content {
namespace {

using namespace records;

// The pointer leads into `o` and is valid only while its paths stay unchanged; null when no path
// has the number.
const StoredPath* FindPath(const StoredObject& o, int number) {
  for (const StoredPath& p : o.paths)
    if (p.number == number) return &p;
  return nullptr;
}

void DrawText(QPainter& p, const SpriteRecord& s, const QRectF& box, const QBrush& fill) {
  // A slot value of -1 shows the fixed prompt whether or not the object has text of its own.
  const QString text = s.UserPicSlot == -1 ? QString("Click to select") : s.Text.Text.Trimmed();
  if (text.isEmpty() || (!s.HasText && s.UserPicSlot != -1)) return;
  QFont font(s.Text.FontName.Trimmed().isEmpty() ? QString("DejaVu Sans") : s.Text.FontName.Trimmed());
  // The size is in template units and shrinks with the painter's scale. Qt does not accept a pixel
  // size below 1.
  font.setPixelSize(std::max(1, s.UserPicSlot == -1 ? 60 : s.Text.FontSize * 2));
  font.setBold(s.Text.Bold == -1);
  font.setItalic(s.Text.Italic == -1);
  font.setUnderline(s.Text.Underline == -1);
  const int h = s.Text.TextAlign == 0 ? Qt::AlignLeft : s.Text.TextAlign == 2 ? Qt::AlignRight : Qt::AlignHCenter;
  const int v = s.Text.LineAlign == 0 ? Qt::AlignTop : s.Text.LineAlign == 2 ? Qt::AlignBottom : Qt::AlignVCenter;
  p.setFont(font);
  // The pen takes the fill brush, so gradients show in the letters too.
  p.setPen(QPen(fill, 1));
  p.drawText(box, h | v | Qt::TextWordWrap, text);
}

}  // namespace

QImage DrawTemplateIcon(const StoredComposition& c, const IconPictureLookup& pictures) {
  const TemplateMasterRecord& m = c.master;
  QImage image(kTemplateIconWidth, kTemplateIconHeight, QImage::Format_ARGB32_Premultiplied);
  // Fills the whole icon, so the margins beside a template of other proportions also get the
  // background colour.
  image.fill(OleColor(m.BackColor));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.setRenderHint(QPainter::TextAntialiasing);
  const double width = std::max(1, m.Width), height = std::max(1, m.Height);
  // The smaller ratio makes both sides fit. For 400 x 200 it is min(0.48, 0.6) = 0.48, giving 192
  // x 96 with 12 pixels free above and below.
  const double scale = std::min(kTemplateIconWidth / width, kTemplateIconHeight / height);
  p.translate((kTemplateIconWidth - width * scale) / 2, (kTemplateIconHeight - height * scale) / 2);
  p.scale(scale, scale);
  if (m.BackgroundKind == BackgroundPicture) {
    // Element 0 of PicFromFile belongs to the background; object n uses element n.
    const QImage back = pictures(m.BackgroundFile.Trimmed(), m.PicFromFile[0].Region1 == -1);
    if (!back.isNull()) p.drawImage(QRectF(0, 0, width, height), back);
  }
  for (int z = 1; z <= m.SpriteCount; ++z) {
    const int n = m.ZOrder[static_cast<size_t>(z)];
    // ZOrder holds object numbers counted from 1; numbers without an object are skipped.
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
      // A path in region 2 borrows the style of the region's leading path but keeps its own
      // outline. If that path is not found, its own style is used.
      const StoredPath* style = sp->record.InRegion2 == -1 ? FindPath(o, s.Region2Path) : sp;
      if (!style) style = sp;
      const PathRecord& r = style->record;
      const PathGeometry geometry = GeometryOf(o, *sp);
      const QPainterPath& path = geometry.path;
      const std::vector<QRectF>& boxes = geometry.textBoxes;
      const QRectF box = path.boundingRect();
      if (!path.isEmpty()) {
        if (r.FillType == FillPicture) {
          // The picture is chosen by the drawn path, not by the one that lends the style.
          const bool region1 = sp->number == s.Region1Path;
          const QString name = (region1 ? s.Pic1File : s.Pic2File).Trimmed();
          const auto& flags = m.PicFromFile[static_cast<size_t>(n)];
          const QImage pic = name == "none" ? QImage() : pictures(name, (region1 ? flags.Region1 : flags.Region2) == -1);
          p.save();
          // The picture covers the whole bounding box, so it is clipped to the outline. The clip
          // is undone before the border, whose outer half would otherwise be cut off.
          p.setClipPath(path, Qt::IntersectClip);
          if (pic.isNull()) p.fillPath(path, QColor(200, 200, 200, r.FillAlpha));
          else p.drawImage(box, pic);
          p.restore();
        } else if (sp->record.Closed) {
          p.fillPath(path, StyleBrush(r.FillType, r.FillColor, r.FillGrad1, r.FillGrad2, r.FillAlpha, box));
        }
        if (r.BorderType != 0 && r.BorderWidth > 0) {
          QPen pen(StyleBrush(r.BorderType, r.BorderColor, r.BorderGrad1, r.BorderGrad2, r.BorderAlpha, box), r.BorderWidth);
          // Keeps thin borders one icon pixel wide: at scale 0.48 a width of 1 would be 0.48
          // pixels, so it becomes about 2.08 units.
          if (r.BorderWidth * scale < 1) pen.setWidthF(1 / scale);
          p.strokePath(path, pen);
        }
      }
      // Text in a path without a fill is still painted, in the plain fill colour, and gradients
      // are fitted to the text box rather than the path.
      for (const QRectF& b : boxes)
        DrawText(p, s, b, StyleBrush(r.FillType == FillNone ? static_cast<int16_t>(FillColor) : r.FillType, r.FillColor, r.FillGrad1, r.FillGrad2, r.FillAlpha, b));
    }
    p.restore();
  }
  p.end();
  return image;
}

}  // namespace databuilder::content
