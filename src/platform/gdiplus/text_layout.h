#pragma once
// Text as glyph outlines: a string laid out in a box (word wrap, horizontal alignment and
// line alignment) and turned into closed figures of a path, so it is filled, clipped and
// bordered like any other figure.
#include <QPainterPath>
#include <QRect>
#include <QString>
#include <QStringList>

#include "platform/gdiplus/path.h"

namespace gdiplus {

enum FontStyle : int32_t {
  FontStyleRegular = 0,
  FontStyleBold = 1,
  FontStyleItalic = 2,
  FontStyleBoldItalic = 3,
  FontStyleUnderline = 4,
  FontStyleStrikeout = 8,
};

enum StringAlignment : int32_t { StringAlignmentNear = 0, StringAlignmentCenter = 1, StringAlignmentFar = 2 };

// The name a family is known by: where several foundries offer one family, the font
// database names each "Family [Foundry]", and the foundry is no part of the name.
QString PlainFamilyName(const QString& databaseName);
// The installed families a font can be made of, by their plain names, each once, in the
// font database's (alphabetical) order.
QStringList InstalledFontFamilies();

// A font family looked up by name among the installed fonts.
class FontFamily {
 public:
  // FontFamilyNotFound when no installed family has that plain name (letter case ignored).
  static Status FromName(const QString& name, FontFamily* out);
  // The family the system substitutes for unknown names.
  static FontFamily GenericSansSerif();
  const QString& Name() const { return name_; }

 private:
  QString name_;
};

struct StringFormat {
  StringAlignment align = StringAlignmentNear;      // across each line
  StringAlignment lineAlign = StringAlignmentNear;  // of the block of lines in the box
};

// The glyph outlines of `text` in the family and style at `emSize` pixels, laid out in
// `layout`. Underline and strike-out are added as bars, since outlines carry none.
QPainterPath LayoutString(const QString& text, const FontFamily& family, int32_t style, float emSize,
                          const QRectF& layout, const StringFormat& format);

// Adds the laid-out text to the path as closed figures.
Status AddString(GraphicsPath& path, const QString& text, const FontFamily& family, int32_t style,
                 float emSize, const QRect& layout, const StringFormat& format);

}  // namespace gdiplus
