/*
 * Decides what an object's text box shows and adds it to a path as glyph outlines, or asks for a
 * placeholder picture instead. AddTextBox reads font and alignment from the record and gets the
 * words from ChooseBoxText, which may return nothing and fill in the request. DrawClickPlaceholder
 * can then paint the picture in the requested box, sized by PlaceholderRect. The request is only
 * ever set here, so it must start out cleared.
 */
#include "canvas/text_boxes.h"

#include <QPainter>

#include "canvas/drawing_cache.h"
#include "canvas/sprite_transform.h"
#include "canvas/vb_math.h"
#include "platform/gdiplus/path_drawing.h"
#include "platform/gdiplus/text_layout.h"

namespace canvas {

QString ChooseBoxText(SpriteRecord& sprite, const QRect& box, const TextLanguage& lang, PlaceholderRequest& request) {
  const bool textLanguage = lang.PictureLanguage == QLatin1String("none");
  const bool slot = sprite.UserPicSlot == -1;
  // A slot speaks the user's language: in a text language other than the first its text
  // box shows that language's placeholder phrase, whatever the record holds (" Picture"
  // and a library sample take the placeholder text away with HasText).
  if (textLanguage && lang.LanguageOffset != QLatin1String("0") && slot) {
    // An offset that is not a number, or a missing Phrase function, falls through to the record's
    // own text. When the phrase is used, the record's Text is left untouched.
    bool ok = false;
    const int offset = lang.LanguageOffset.trimmed().toInt(&ok);
    if (ok && lang.Phrase) return lang.Phrase(offset + 11).trimmed();
  }
  const QString text = sprite.Text.Text.Trimmed();
  sprite.Text.Text = text;
  // The text must match exactly after trimming, so a slot whose text has been changed is drawn as
  // ordinary text even in a picture language.
  if (!textLanguage && slot && sprite.Region1HasPic == 0 && text == QLatin1String("Click to select")) {
    request.Set = true;
    request.Rect = box;
    return QString();
  }
  return text;
}

void AddTextBox(gdiplus::GraphicsPath& path, SpriteRecord& sprite, const QRect& box, const TextLanguage& lang,
                PlaceholderRequest& request, DrawingCache* cache) {
  if (sprite.HasText == 0) return;
  const QString familyName = sprite.Text.FontName.Trimmed();
  sprite.Text.FontName = familyName;
  gdiplus::FontFamily family;
  if (gdiplus::FontFamily::FromName(familyName, &family) != gdiplus::Ok) family = gdiplus::FontFamily::GenericSansSerif();
  int style = 0;
  // The record's flags count as set only at -1; another nonzero value leaves the style off.
  if (sprite.Text.Bold == -1) style |= gdiplus::FontStyleBold;
  if (sprite.Text.Italic == -1) style |= gdiplus::FontStyleItalic;
  if (sprite.Text.Underline == -1) style |= gdiplus::FontStyleUnderline;
  gdiplus::StringFormat format;
  // The clamp keeps a stray record value within the three alignments before the cast.
  format.align = static_cast<gdiplus::StringAlignment>(std::clamp<int>(sprite.Text.TextAlign, 0, 2));
  format.lineAlign = static_cast<gdiplus::StringAlignment>(std::clamp<int>(sprite.Text.LineAlign, 0, 2));
  // Called before the size check, so the trimming and the placeholder request happen even when the
  // font size is zero.
  const QString text = ChooseBoxText(sprite, box, lang, request);
  // Twice the font size, rounded to a whole number with halves to even: 10.5 gives 21, while 10.25
  // gives 20.
  const float em = static_cast<float>(RoundEven(static_cast<float>(sprite.Text.FontSize) * 2.0f));
  if (text.isEmpty() || !(em > 0)) return;
  if (cache) path.AddClosedFigures(cache->TextOutline(text, family, style, em, box, format));
  else gdiplus::AddString(path, text, family, style, em, box, format);
}

std::optional<QRect> PlaceholderRect(int pw, int ph, const QRect& box) {
  const int W = box.width(), H = box.height();
  if (pw <= 0 || ph <= 0 || W < 30 || H < 30) return std::nullopt;
  const float ap = static_cast<float>(pw) / static_cast<float>(ph);
  const float ar = static_cast<float>(W) / static_cast<float>(H);
  int dw, dh;
  const bool fitsW = pw <= W, fitsH = ph <= H;
  if (fitsW && fitsH) {
    // A picture that fits both ways is scaled to leave 15 pixels at each end of its tighter
    // direction: 100 x 50 in a 200 x 200 box becomes 170 x 85.
    if (ap > ar) dw = W - 30, dh = RoundEvenInt((W - 30) / double(ap));
    else dh = H - 30, dw = RoundEvenInt((H - 30) * double(ap));
  } else if (!fitsW && fitsH) {
    dw = W, dh = RoundEvenInt(W / double(ap));
  } else if (fitsW && !fitsH) {
    dh = H, dw = RoundEvenInt(H * double(ap));
  } else if (ap > ar) {
    // A picture too large both ways covers the box and spills over one direction: 400 x 200 in a
    // 100 x 100 box becomes 200 x 100, starting 50 pixels left of it. The clip in
    // DrawClickPlaceholder cuts off the excess.
    dh = H, dw = RoundEvenInt(H * double(ap));
  } else {
    dw = W, dh = RoundEvenInt(W / double(ap));
  }
  const int x = RoundEvenInt(box.x() + (W - dw) / 2.0), y = RoundEvenInt(box.y() + (H - dh) / 2.0);
  return QRect(x, y, dw, dh);
}

void DrawClickPlaceholder(QPainter& p, const SpriteRecord& sprite, const QRect& box, const QImage& picture) {
  if (picture.isNull()) return;
  const auto rect = PlaceholderRect(picture.width(), picture.height(), box);
  if (!rect) return;
  p.save();
  // Drops the clip and opacity left by earlier drawing on a shared painter; the surrounding save
  // and restore give them back to the caller.
  p.setClipping(false);
  p.setOpacity(1.0);
  gdiplus::SetSmoothingMode(p, gdiplus::SmoothingModeHighQuality);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // Set before the clip, so that the clip box is taken in the object's own coordinates and turns
  // with it. sprite.Center must be current, since the turn is about that point.
  p.setTransform(PathTransform(sprite.Angle, sprite.Center));
  gdiplus::SetClipRect(p, box, gdiplus::CombineModeIntersect);
  p.drawImage(*rect, picture);
  p.restore();
}

void DrawClickPlaceholder(QImage& picActual, const SpriteRecord& sprite, const QRect& box, const QImage& picture) {
  if (picActual.isNull()) return;
  QPainter p(&picActual);
  DrawClickPlaceholder(p, sprite, box, picture);
}

}  // namespace canvas
