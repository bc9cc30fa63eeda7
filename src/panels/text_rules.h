#pragma once
// The rules of the text panel that need no widget: typed font sizes, the font arrows, the
// alignment buttons and the transparency entry of the text colour.
#include <QString>
#include <cstdint>

namespace panels {

inline constexpr int kFontSizeLimit = 500;     // the object's size box
inline constexpr int kEditBoxSizeLimit = 72;   // the edit box's own size list

// The space-trimmed text, as the stored texts are compared and kept (line breaks stay).
QString TrimSpaces(const QString& text);

// What typing into a size box does with its text.
struct TypedSize {
  enum Kind {
    Empty,    // not a number, or a size below 1 once rounded: the box is emptied
    Limit,    // above the limit: the box shows the limit, which is then taken as typed
    Accept,   // a size to use
  } kind = Empty;
  double value = 0;  // the typed value (Accept)
};
TypedSize CheckTypedSize(const QString& text, int limit);

// The whole-number size in a size box for storing into an object (halves to even), or
// -1 when the box holds no size from 1 to the limit.
int WholeSize(const QString& text, int limit = kFontSizeLimit);

// The font list entry after `index` (after the last, the first) and before it (before the
// first, or with none selected, the last); -1 for an empty list.
int NextFontIndex(int index, int count);
int PreviousFontIndex(int index, int count);

// The alignment buttons: 0..2 across (left, centre, right), 3..5 up and down (top, centre,
// bottom). The button of a stored value, or -1 for a value outside 0..2.
int AcrossButton(int16_t textAlign);
int UpDownButton(int16_t lineAlign);

// The transparency list entry of a stored alpha (alpha / 25.5, halves to even), 0..10.
int TransparencyEntry(int16_t alpha);

}  // namespace panels
