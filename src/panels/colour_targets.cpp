/*
 * Maps a colour target and slot to a path field and its swatch, and picks the view for a new
 * background, without touching any path or widget itself.
 */
#include "panels/colour_targets.h"

namespace panels {

std::optional<PathColourSlot> PathColourFor(int target, int slot) {
  using records::PathRecord;
  if (slot < 0 || slot > 2) return std::nullopt;
  switch (target) {
    case kTargetBorder: {
      static constexpr PathColourSlot border[] = {
          {&PathRecord::BorderColor, 0}, {&PathRecord::BorderGrad1, 4}, {&PathRecord::BorderGrad2, 5}};
      return border[slot];
    }
    case kTargetFill:
    case kTargetTextColour: {
      // Built on each call because the solid swatch depends on the target; the gradient swatches 4
      // and 5 are shared with the border.
      const PathColourSlot fill[] = {{&PathRecord::FillColor, target == kTargetFill ? 3 : 1},
                                     {&PathRecord::FillGrad1, 4},
                                     {&PathRecord::FillGrad2, 5}};
      return fill[slot];
    }
    default: return std::nullopt;
  }
}

int ViewAfterNewBackground(QSize picture, QSize view) {
  // A picture exactly as wide or as high as the view gives 0.
  return picture.width() < view.width() && picture.height() < view.height() ? 1 : 0;
}

}  // namespace panels
