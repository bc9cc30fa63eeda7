#pragma once
// The selected object's geometry once a drag or a key has decided on a change: a shift by
// a display offset, and a scale to a changed selection frame. Both act on the outline
// points and Bounds only (paths and curves refer to the points), never on Angle.
#include "canvas/display_map.h"
#include "canvas/selection_frame.h"

namespace canvas {

// Moves object s by a display offset; the offset is converted to picture pixels in place.
void MoveSelectedSprite(Document& doc, int s, int32_t& dx, int32_t& dy, const DisplayMap& map);

// Scales object s from the frame `snapshot` to its current Handle points: the box centre's
// shift moves Center, the edge lengths' ratios scale Bounds and every point. Nothing
// changes (false) when the frame is unchanged, a snapshot edge has no length, or a side
// would come out under one pixel.
bool ResizeSelectedSprite(Document& doc, int s, const HandlePoints& snapshot, const DisplayMap& map);

}  // namespace canvas
