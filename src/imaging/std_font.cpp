/*
 * Turns a font object into a GDI logical font, with the height computed by the text layout
 * arithmetic and the other properties copied.
 */
#include "imaging/std_font.h"

#include <algorithm>

#include "imaging/text_layout.h"

namespace imaging {

gdi::LOGFONTW LogFontFromStdFont(const StdFont& font, int32_t dpiX) {
  gdi::LOGFONTW lf;
  lf.lfHeight = LogFontHeight(font.Size, dpiX);
  lf.lfWidth = 0;
  lf.lfEscapement = 0;
  lf.lfOrientation = 0;
  lf.lfWeight = font.Weight;
  lf.lfItalic = font.Italic ? 1 : 0;
  lf.lfUnderline = font.Underline ? 1 : 0;
  lf.lfStrikeOut = font.Strikethrough ? 1 : 0;
  lf.lfCharSet = static_cast<uint8_t>(font.Charset);
  lf.lfOutPrecision = 0;
  lf.lfClipPrecision = 0;
  lf.lfQuality = 6;  // ClearType natural quality
  lf.lfPitchAndFamily = 0;
  // lfFaceName holds 32 units, so copying at most 31 over the zero fill leaves a terminator after
  // a longer name.
  const size_t n = std::min<size_t>(font.Name.size(), 31);
  std::fill(std::begin(lf.lfFaceName), std::end(lf.lfFaceName), u'\0');
  std::copy_n(font.Name.begin(), n, lf.lfFaceName);
  return lf;
}

}  // namespace imaging
