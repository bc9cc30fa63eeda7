#pragma once
// A blank background of one colour at the current picture size.
#include <cstdint>

namespace toolkit { class PictureBox; }

namespace form {

// The three hidden full-size surfaces of the main window.
struct Surfaces {
  toolkit::PictureBox* PicOriginal;
  toolkit::PictureBox* picActual;
  toolkit::PictureBox* picActualColor;
};

// Erases picActual and PicOriginal to `colour` (&H00BBGGRR), stores it in
// `templateBackColor` (the composition header's BackColor), sizes the three surfaces to
// CanvasWidth x CanvasHeight and gives the pick map exactly picActual's size, filled
// with the pick map's background colour (an empty composition has no object to pick).
// Nothing is recomposed.
void NewBackground(const Surfaces& surfaces, uint32_t colour, int32_t& templateBackColor);

}  // namespace form
