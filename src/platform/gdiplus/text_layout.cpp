/*
 * Turns a string into glyph outlines in two passes: QTextLayout only decides where lines break,
 * then each line is trimmed, measured and placed by the font's metrics. AddString passes the
 * result to a path as closed figures. Family lookups reduce both the wanted name and the
 * database's names with PlainFamilyName, so a foundry suffix on either side does not prevent a
 * match.
 */
#include "platform/gdiplus/text_layout.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QTextLayout>
#include <vector>

namespace gdiplus {

QString PlainFamilyName(const QString& databaseName) {
  const QString name = databaseName.trimmed();
  if (!name.endsWith(QLatin1Char(']'))) return name;
  // "Sans [Abc]" gives "Sans"; "[Abc]" has no blank before its bracket, so nothing is found and
  // the name stays whole.
  const qsizetype open = name.lastIndexOf(QLatin1String(" ["));
  return open > 0 ? name.left(open).trimmed() : name;
}

QStringList InstalledFontFamilies() {
  QStringList names;
  for (const QString& family : QFontDatabase::families()) {
    if (QFontDatabase::isPrivateFamily(family) || QFontDatabase::styles(family).isEmpty()) continue;
    const QString name = PlainFamilyName(family);
    if (!name.isEmpty() && !names.contains(name)) names.append(name);
  }
  return names;
}

Status FontFamily::FromName(const QString& name, FontFamily* out) {
  if (!out) return InvalidParameter;
  const QString wanted = PlainFamilyName(name);
  if (wanted.isEmpty()) return FontFamilyNotFound;
  for (const QString& f : QFontDatabase::families()) {
    if (PlainFamilyName(f).compare(wanted, Qt::CaseInsensitive) == 0) {
      // Keeps the database's spelling, not the caller's letter case; *out is written only on
      // success.
      out->name_ = PlainFamilyName(f);
      return Ok;
    }
  }
  return FontFamilyNotFound;
}

FontFamily FontFamily::GenericSansSerif() {
  FontFamily f;
  f.name_ = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
  return f;
}

namespace {

// The room may be negative: text 10 too wide and centred starts 5 before the box, so it spills
// equally on both sides.
double AlignOffset(StringAlignment a, double room) {
  switch (a) {
    case StringAlignmentCenter: return room / 2;
    case StringAlignmentFar: return room;
    default: return 0;
  }
}

}  // namespace

QPainterPath LayoutString(const QString& text, const FontFamily& family, int32_t style, float emSize,
                          const QRectF& layout, const StringFormat& format) {
  QPainterPath out;
  // Written as a negation so that a NaN size is turned away too.
  if (text.isEmpty() || !(emSize > 0)) return out;
  QFont font(family.Name());
  // Qt needs a whole pixel size above 0: 0.3 rounds to 0 and is raised to 1.
  font.setPixelSize(std::max(1, qRound(emSize)));
  font.setBold(style & FontStyleBold);
  font.setItalic(style & FontStyleItalic);
  font.setKerning(true);
  font.setStyleStrategy(QFont::PreferOutline);
  const QFontMetricsF fm(font);

  QString s = text;
  // The pair has to go first; replaced singly, its two characters would make two line breaks.
  s.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
  s.replace(QLatin1Char('\r'), QChar::LineSeparator);
  s.replace(QLatin1Char('\n'), QChar::LineSeparator);

  QTextLayout tl(s, font);
  QTextOption opt;
  const bool wrap = layout.width() > 0;
  opt.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
  tl.setTextOption(opt);
  struct Line {
    int start, length;
    double width;
  };
  std::vector<Line> lines;
  tl.beginLayout();
  for (;;) {
    QTextLine line = tl.createLine();
    if (!line.isValid()) break;
    if (wrap) line.setLineWidth(layout.width());
    lines.push_back({line.textStart(), line.textLength(), line.naturalTextWidth()});
  }
  tl.endLayout();

  const double spacing = fm.lineSpacing();
  const double blockHeight = spacing * static_cast<double>(lines.size());
  // Three lines of spacing 20 centred in a box 100 high start (100 - 60) / 2 = 20 below its top.
  const double top = layout.top() + AlignOffset(format.lineAlign, layout.height() - blockHeight);
  const double ascent = fm.ascent();
  for (size_t i = 0; i < lines.size(); ++i) {
    QString piece = s.mid(lines[i].start, lines[i].length);
    while (!piece.isEmpty() && (piece.back().isSpace() || piece.back() == QChar::LineSeparator)) piece.chop(1);
    // A blank line draws nothing but keeps its height, because the baseline is counted from i.
    if (piece.isEmpty()) continue;
    // Measured after trimming, so trailing blanks do not shift centred or far-aligned lines.
    const double w = fm.horizontalAdvance(piece);
    const double x = layout.left() + AlignOffset(format.align, layout.width() - w);
    const double baseline = top + spacing * static_cast<double>(i) + ascent;
    out.addText(QPointF(x, baseline), font, piece);
    // Outlines carry no decoration lines: the bars are figures of their own.
    const double bar = std::max(1.0, fm.lineWidth());
    if (style & FontStyleUnderline) out.addRect(QRectF(x, baseline + fm.underlinePos(), w, bar));
    if (style & FontStyleStrikeout) out.addRect(QRectF(x, baseline - fm.strikeOutPos(), w, bar));
  }
  return out;
}

Status AddString(GraphicsPath& path, const QString& text, const FontFamily& family, int32_t style,
                 float emSize, const QRect& layout, const StringFormat& format) {
  if (!(emSize > 0)) return InvalidParameter;
  path.AddClosedFigures(LayoutString(text, family, style, emSize, QRectF(layout), format));
  return Ok;
}

}  // namespace gdiplus
