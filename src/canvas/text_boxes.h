#pragma once
// The text of an object: its glyph outlines are added to the path holding a text-box curve,
// in the interface language's placeholder text for template slots; and the placeholder
// picture drawn in picture languages.
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>

#include "canvas/document.h"
#include "platform/gdiplus/path.h"

namespace canvas {

class DrawingCache;

// What the text boxes need of the interface language.
struct TextLanguage {
  QString PictureLanguage = QStringLiteral("none");  // "none" in a text language
  QString LanguageOffset = QStringLiteral("0");      // first phrase of the text language, decimal
  std::function<QString(int)> Phrase;                 // TextTable entry by number
};

// Set by a text box that shows the placeholder picture instead of text.
struct PlaceholderRequest {
  bool Set = false;
  QRect Rect;
};

// The text a text box of the object shows, trimming Text (and storing it back) where it is
// shown; an empty text and a placeholder request for an empty template slot in a picture
// language.
QString ChooseBoxText(SpriteRecord& sprite, const QRect& box, const TextLanguage& lang, PlaceholderRequest& request);

// Adds the object's text to the path laid out in the box (nothing while HasText is 0).
// Trims FontName and stores it back; an unknown family falls back to the system's sans serif.
// With a cache, the glyph outlines are taken from it.
void AddTextBox(gdiplus::GraphicsPath& path, SpriteRecord& sprite, const QRect& box, const TextLanguage& lang,
                PlaceholderRequest& request, DrawingCache* cache = nullptr);

// Where the placeholder picture of size pw x ph goes in the box, or nothing for a box
// under 30 pixels either way or an empty picture.
std::optional<QRect> PlaceholderRect(int pw, int ph, const QRect& box);

// Draws the placeholder picture centred in the box on the composition, clipped to the box
// and turned with the object.
void DrawClickPlaceholder(QImage& picActual, const SpriteRecord& sprite, const QRect& box, const QImage& picture);
// The same on a painter already open on the composition; its state is kept.
void DrawClickPlaceholder(QPainter& p, const SpriteRecord& sprite, const QRect& box, const QImage& picture);

}  // namespace canvas
