#pragma once
// The arithmetic of text drawing: the font height of a point size, the split into lines,
// the x origin of a line by alignment, and the conversion of glyph coverage into
// premultiplied colour and alpha.
#include <cstdint>
#include <string>
#include <vector>

#include "codecs/pixel_view.h"

namespace imaging {

// Twips per pixel at a horizontal resolution: 1440 / dpi, rounded (15 at 96 dpi).
int32_t TwipsPerPixel(int32_t dpiX);

// LOGFONT height of a font of `pointSize`: -(20 x size, rounded) \ twipsPerPixel
// (12 points at 96 dpi give -16, 10 points -13).
int32_t LogFontHeight(double pointSize, int32_t dpiX);

// The pieces of `text` between carriage-return line-feed pairs; a lone CR or LF does not
// break a line.
std::vector<std::u16string> SplitTextLines(const std::u16string& text);

// Text-alignment flags as the drawing interprets their horizontal part.
inline constexpr uint32_t kTextAlignRight = 2;
inline constexpr uint32_t kTextAlignCenter = 6;

// x of every line's reference point: maxWidth \ 2 for centred (tested first: its value
// holds the right bit), maxWidth for right, 0 otherwise.
int32_t LineOriginX(uint32_t alignment, int32_t maxWidth);

// White-on-black glyphs to premultiplied text colour: the blue byte is the coverage c;
// each channel becomes channel x c \ 255 and alpha c (c = 0 gives a transparent pixel).
// foreColor is an RGB value (red in the low byte).
void CoverageToPremultiplied(const codecs::ByteView2D& pixels, int32_t width, int32_t height, uint32_t foreColor);

// Sets every alpha byte to 255 (text drawn over a solid back colour).
void MakeOpaque(const codecs::ByteView2D& pixels, int32_t width, int32_t height);

}  // namespace imaging
