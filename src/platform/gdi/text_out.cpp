/*
 * Measures and draws text by turning the context's logical font into a QFont for each call.
 * Measuring and drawing share that conversion, so extents agree with what is drawn. Drawing places
 * the text cell, fills it if the background is opaque, renders the glyphs into a temporary image
 * and blends their coverage into the selected bitmap. The blending goes through Surface::read and
 * write, which lets it work at any bitmap depth.
 */
#include "platform/gdi/text_out.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>

#include "platform/gdi/objects.h"

namespace gdi {

namespace {

constexpr int kDefaultPixelSize = 16;

QString FaceName(const LOGFONTW& font) {
  // A name that fills all 32 units has no terminator, so the scan is bounded.
  int n = 0;
  while (n < 32 && font.lfFaceName[n] != 0) ++n;
  return QString::fromUtf16(font.lfFaceName, n);
}

// The result points into the font object itself, so it must not be kept beyond that font's life.
// Null for an unknown context or one without a valid font.
const LOGFONTW* LogFontOf(HDC dc) {
  DeviceContext* d = DCOf(dc);
  if (!d) return nullptr;
  Font* f = FindAs<Font>(d->font, OBJ_FONT);
  return f ? &f->logfont : nullptr;
}

QString Text(const char16_t* text, int32_t count) {
  if (!text || count <= 0) return {};
  return QString::fromUtf16(text, count);
}

}  // namespace

QFont QFontFromLogFont(const LOGFONTW& lf) {
  QFont font;
  const QString face = FaceName(lf);
  if (!face.isEmpty()) font.setFamily(face);
  // Weight 0 means the default, taken as 400; the clamp keeps to the range QFont accepts.
  font.setWeight(static_cast<QFont::Weight>(std::clamp(lf.lfWeight == 0 ? 400 : lf.lfWeight, 1, 1000)));
  font.setItalic(lf.lfItalic != 0);
  font.setUnderline(lf.lfUnderline != 0);
  font.setStrikeOut(lf.lfStrikeOut != 0);
  // Subpixel smoothing is off because drawing uses a single coverage value per pixel.
  font.setStyleStrategy(lf.lfQuality == NONANTIALIASED_QUALITY
                            ? QFont::NoAntialias
                            : QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
  if (lf.lfHeight < 0) {
    font.setPixelSize(-lf.lfHeight);
  } else if (lf.lfHeight > 0) {
    // A cell height: scale the em size so that ascent + descent come to it.
    font.setPixelSize(lf.lfHeight);
    // Measure at the requested size, then scale: for height 20 and a measured cell of 24, the em
    // becomes 20 * 20 / 24 = 16 pixels. The lower bound of 1 matters for tiny heights, where the
    // division can give 0.
    const int cell = QFontMetrics(font).height();
    if (cell > 0 && cell != lf.lfHeight)
      font.setPixelSize(std::max(1, lf.lfHeight * lf.lfHeight / cell));
  } else {
    font.setPixelSize(kDefaultPixelSize);
  }
  return font;
}

bool GetTextExtentPoint32W(HDC dc, const char16_t* text, int32_t count, SIZE* size) {
  const LOGFONTW* lf = LogFontOf(dc);
  if (!lf || !size || count < 0) return false;
  const QFontMetrics fm(QFontFromLogFont(*lf));
  // An empty or null string has width 0 but still reports the line height.
  size->cx = fm.horizontalAdvance(Text(text, count));
  size->cy = fm.height();
  return true;
}

bool GetTextMetricsW(HDC dc, TEXTMETRICW* tm) {
  const LOGFONTW* lf = LogFontOf(dc);
  if (!lf || !tm) return false;
  const QFont font = QFontFromLogFont(*lf);
  const QFontMetrics fm(font);
  *tm = TEXTMETRICW{};
  tm->tmHeight = fm.height();
  tm->tmAscent = fm.ascent();
  tm->tmDescent = fm.descent();
  // The part of the cell above the em size: a 20-pixel cell with a 16-pixel em gives 4.
  tm->tmInternalLeading = std::max(0, fm.height() - font.pixelSize());
  tm->tmExternalLeading = std::max(0, fm.leading());
  tm->tmAveCharWidth = fm.averageCharWidth();
  tm->tmMaxCharWidth = fm.maxWidth();
  // Taken from the logical font unchanged, so a weight of 0 is reported as 0, not 400.
  tm->tmWeight = lf->lfWeight;
  tm->tmItalic = lf->lfItalic;
  tm->tmUnderlined = lf->lfUnderline;
  tm->tmStruckOut = lf->lfStrikeOut;
  tm->tmCharSet = lf->lfCharSet;
  return true;
}

bool TextOutW(HDC dc, int32_t x, int32_t y, const char16_t* text, int32_t count) {
  DeviceContext* d = DCOf(dc);
  const LOGFONTW* lf = LogFontOf(dc);
  if (!d || !lf || count < 0) return false;
  const QString str = Text(text, count);
  const QFont font = QFontFromLogFont(*lf);
  const QFontMetrics fm(font);
  const int32_t width = fm.horizontalAdvance(str);
  const int32_t height = fm.height();

  if (d->textAlign & TA_UPDATECP) {
    x = d->position.x;
    y = d->position.y;
  }
  int32_t left = x;
  // TA_CENTER (6) contains the TA_RIGHT bit (2), so the full value is tested first; TA_BASELINE
  // (24) and TA_BOTTOM (8) need the same order below.
  if ((d->textAlign & TA_CENTER) == TA_CENTER) left = x - width / 2;
  else if (d->textAlign & TA_RIGHT) left = x - width;
  int32_t top = y;
  if ((d->textAlign & TA_BASELINE) == TA_BASELINE) top = y - fm.ascent();
  else if (d->textAlign & TA_BOTTOM) top = y - height;
  // The position moves to the far end of the text, ready for the next string; centred text leaves
  // it alone. This comes before the bitmap check, so it happens even when nothing can be drawn.
  if ((d->textAlign & TA_UPDATECP) && (d->textAlign & TA_CENTER) != TA_CENTER)
    d->position.x = (d->textAlign & TA_RIGHT) ? left : left + width;

  Surface* s = SurfaceOfDC(dc);
  if (!s || str.isEmpty()) return true;

  if (d->bkMode == OPAQUE) {
    const uint8_t bk[4] = {GetBValue(d->bkColor), GetGValue(d->bkColor), GetRValue(d->bkColor), s->plainAlpha};
    // The cell is clipped to the bitmap: left = -5 with width 20 fills columns 0 to 14. It must
    // precede the glyphs, which blend with whatever is underneath.
    for (int32_t py = std::max(0, top); py < std::min(s->height, top + height); ++py)
      for (int32_t px = std::max(0, left); px < std::min(s->width, left + width); ++px) s->write(px, py, bk);
  }

  // Glyphs may reach outside the advance box (italics, bearings): draw with a margin.
  const int32_t pad = height;
  QImage mask(width + 2 * pad, height + 2 * pad, QImage::Format_ARGB32_Premultiplied);
  mask.fill(Qt::transparent);
  {
    // The inner scope ends the painter before the image is read.
    QPainter painter(&mask);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // drawText takes the baseline, so adding the ascent puts the cell's top left corner at (pad,
    // pad), which maps to (left, top) below.
    painter.drawText(pad, pad + fm.ascent(), str);
  }

  const uint8_t text3[3] = {GetBValue(d->textColor), GetGValue(d->textColor), GetRValue(d->textColor)};
  for (int32_t my = 0; my < mask.height(); ++my) {
    const int32_t py = top - pad + my;
    if (py < 0 || py >= s->height) continue;
    const auto* line = reinterpret_cast<const uint32_t*>(mask.constScanLine(my));
    for (int32_t mx = 0; mx < mask.width(); ++mx) {
      // Only alpha is used, as glyph coverage; the real text colour enters in the blend.
      const uint32_t coverage = qAlpha(line[mx]);
      if (coverage == 0) continue;
      const int32_t px = left - pad + mx;
      if (px < 0 || px >= s->width) continue;
      uint8_t dst[4];
      s->read(px, py, dst);
      // Adding 127 rounds to nearest: black at coverage 128 over 200 gives (200 * 127 + 127) / 255
      // = 100.
      for (int c = 0; c < 3; ++c)
        dst[c] = static_cast<uint8_t>((text3[c] * coverage + dst[c] * (255 - coverage) + 127) / 255);
      dst[3] = s->plainAlpha;
      s->write(px, py, dst);
    }
  }
  return true;
}

}  // namespace gdi
