#pragma once
// Where a picked colour goes: the path field and the swatch for each colour target and
// slot of the side panels, and the view that follows a new plain background.
#include <QSize>
#include <cstdint>
#include <optional>

#include "records/records.h"

namespace panels {

// What the next picked colour is for (ColorTarget).
enum ColourTarget : int16_t {
  kTargetNewBackground = 1,
  kTargetBorder = 2,
  kTargetFill = 3,
  kTargetTextColour = 4,
  kTargetBehindBackground = 5,
};

// A colour field of a path and the swatch lblcolor(Swatch) that shows it.
struct PathColourSlot {
  int32_t records::PathRecord::*Field = nullptr;
  int Swatch = -1;
};

// The field and swatch of targets 2 (border), 3 (fill) and 4 (text colour, the fill of the
// text path) for slot 0 (solid colour), 1 and 2 (gradient colours); nothing for any other
// target or slot.
std::optional<PathColourSlot> PathColourFor(int target, int slot);

// The view command after a new plain background: 1 "Full Image" when the picture is both
// narrower and lower than the visible canvas, else 0 "Fit Image".
int ViewAfterNewBackground(QSize picture, QSize view);

}  // namespace panels
