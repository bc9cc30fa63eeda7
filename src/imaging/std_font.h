#pragma once
// The properties of a font object that text drawing reads to build a logical font.
#include <cstdint>
#include <string>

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

}  // namespace imaging
