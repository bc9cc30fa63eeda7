/*
 * Resets the hidden surfaces to an empty composition: both pictures take the colour before they
 * are resized, and the pick map is matched to them last.
 */
#include "form/new_background.h"

#include "common/colors.h"
#include "common/program_state.h"
#include "platform/toolkit/controls.h"

namespace form {

void NewBackground(const Surfaces& s, uint32_t colour, int32_t& templateBackColor) {
  // Clearing the top byte keeps the signed value stored below from turning negative.
  colour &= 0xFFFFFF;
  s.picActual->SetBackColor(colour);
  s.PicOriginal->SetBackColor(colour);
  templateBackColor = static_cast<int32_t>(colour);
  const auto& P = common::Program();
  s.PicOriginal->SetSize(P.CanvasWidth, P.CanvasHeight);
  s.picActual->SetSize(P.CanvasWidth, P.CanvasHeight);
  s.picActualColor->SetSize(P.CanvasWidth, P.CanvasHeight);
  s.picActualColor->SetSize(s.picActual->width(), s.picActual->height());
  s.picActualColor->SetBackColor(common::kPickMapBackColor);
}

}  // namespace form
