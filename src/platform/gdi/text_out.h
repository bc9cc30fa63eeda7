#pragma once
// Text output of the GDI layer: measuring and drawing a string in a context's selected
// font, text colour, background mode and text alignment. Glyphs come from Qt with
// greyscale anti-aliasing; like every plain drawing call, text drawn into a 32-bit bitmap
// leaves the bitmap's plain alpha in the pixels it touches.
#include <QFont>

#include "platform/gdi/types.h"

namespace gdi {

struct SIZE {
  int32_t cx = 0, cy = 0;
};

struct TEXTMETRICW {
  int32_t tmHeight = 0, tmAscent = 0, tmDescent = 0, tmInternalLeading = 0, tmExternalLeading = 0;
  int32_t tmAveCharWidth = 0, tmMaxCharWidth = 0, tmWeight = 0;
  int32_t tmOverhang = 0;  // always 0: the glyphs of italic and bold fonts are not widened
  int32_t tmDigitizedAspectX = 96, tmDigitizedAspectY = 96;
  uint8_t tmItalic = 0, tmUnderlined = 0, tmStruckOut = 0, tmPitchAndFamily = 0, tmCharSet = 0;
};

// Background modes (SetBkMode).
inline constexpr int32_t TRANSPARENT = 1;
inline constexpr int32_t OPAQUE = 2;

// Text-alignment flags (SetTextAlign).
inline constexpr uint32_t TA_NOUPDATECP = 0, TA_UPDATECP = 1;
inline constexpr uint32_t TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6;
inline constexpr uint32_t TA_TOP = 0, TA_BOTTOM = 8, TA_BASELINE = 24;

// Font qualities of LOGFONT.lfQuality that decide anti-aliasing.
inline constexpr uint8_t NONANTIALIASED_QUALITY = 3, ANTIALIASED_QUALITY = 4, CLEARTYPE_QUALITY = 5,
                         CLEARTYPE_NATURAL_QUALITY = 6;

// The Qt font of a logical font: a negative height is the character height in pixels, a
// positive one the cell height, 0 a default size.
QFont QFontFromLogFont(const LOGFONTW& font);

// Width of the string's advance and the font's line height.
bool GetTextExtentPoint32W(HDC dc, const char16_t* text, int32_t count, SIZE* size);
bool GetTextMetricsW(HDC dc, TEXTMETRICW* metrics);
// Draws the string with its reference point at (x, y) as the text alignment says; an
// OPAQUE background fills the text cell with the background colour first.
bool TextOutW(HDC dc, int32_t x, int32_t y, const char16_t* text, int32_t count);

}  // namespace gdi
