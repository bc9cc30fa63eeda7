#pragma once
// The properties of a font object that text drawing reads to build a logical font.
#include <cstdint>
#include <string>

#include "platform/gdi/types.h"

namespace imaging {

struct StdFont {
  std::u16string Name = u"MS Sans Serif";
  double Size = 8.25;  // points
  int32_t Weight = 400;
  bool Italic = false;
  bool Underline = false;
  bool Strikethrough = false;
  int16_t Charset = 0;
};

// The logical font of a font object at a horizontal resolution: height
// -(20 x Size, rounded) \ twips per pixel, weight, style flags, character set, ClearType
// natural quality, and the face name cut to 31 characters and a terminating zero.
gdi::LOGFONTW LogFontFromStdFont(const StdFont& font, int32_t dpiX);

}  // namespace imaging
