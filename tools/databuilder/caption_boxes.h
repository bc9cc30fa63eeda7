#pragma once
// Where the window shows each caption picture of the picture languages: the room the
// picture must fit and the ground it must read on. A picture is drawn light when every
// control that shows it is dark, and dark otherwise; a phrase shown both on a dark label
// and on a light control has a second, light picture named with " invert".
#include <span>

namespace databuilder::content {

struct CaptionBox {
  int phrase;
  bool invert;  // the " invert" picture of the phrase
  int width, height;
  bool light;  // drawn light, for dark grounds
};

// Every box, in phrase order.
std::span<const CaptionBox> CaptionBoxes();

// The box of a phrase's picture (or of its " invert" picture), or null.
const CaptionBox* FindCaptionBox(int phrase, bool invert);

}  // namespace databuilder::content
