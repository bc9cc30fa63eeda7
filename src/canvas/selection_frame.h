#pragma once
// The selection frame of an object on the display: eight resize points on the corners and
// side midpoints of its turned rectangle and the rotate grip 50 pixels beyond the middle
// of the right side, with the four edge lines the handle drags slide along. Pure geometry
// in display pixels; the window places its lines, grips and labels from it.
#include <QString>
#include <array>

#include "canvas/display_map.h"
#include "canvas/document.h"

namespace canvas {

using records::DoublePoint;
using records::EdgeLineRecord;

using HandlePoints = std::array<DoublePoint, 9>;
using EdgeLines = std::array<EdgeLineRecord, 4>;

// Handle numbers: 0 top-right, 1 right middle, 2 bottom-right, 3 bottom middle,
// 4 bottom-left, 5 left middle, 6 top-left, 7 top middle (unturned), 8 the rotate grip.
inline constexpr int kRotateHandle = 8;

struct FrameGeometry {
  HandlePoints Points{};           // fractional display pixels
  std::array<double, 9> Ray{};     // ray angles, degrees clockwise from +x, within 0..360
  IntPoint Center{};               // picture pixels
  IntPoint DisplayCenter{};
};

// The frame of an object for a view (the object's Center is not written here). A side
// that rounds to less than one display pixel counts as one.
FrameGeometry ComputeFrame(const SpriteRecord& sprite, const DisplayMap& map);

// Edge lines through the points: 0 through 0 and 2, 1 through 2 and 4, 2 and 3 through 4
// and 6 with the slopes of 0 and 1. An upright side keeps its previous slope.
void ComputeEdgeLines(const HandlePoints& h, EdgeLines& edges);

// The placement of the selection frame: Center, Handle (floored) and EdgeLine written.
FrameGeometry PlaceSelectionFrame(SpriteRecord& sprite, const DisplayMap& map);
// After a scroll: Center and Handle (fractional) and the edge lines for the new view.
FrameGeometry ReplaceSelectionFrame(SpriteRecord& sprite, const DisplayMap& map);
// The hover frame: only Center is written.
FrameGeometry HoverFrame(SpriteRecord& sprite, const DisplayMap& map);

// The angle labels: "44°" for 44.5 (halves to even, whole part 360 shows 0) on the
// selection frame; halves away from zero and no 360 rule on the hover frame.
QString SelectionAngleCaption(double angle);
QString HoverAngleCaption(double angle);

// The sizing pointer of a grab label by its ray angle.
enum class GripPointer { WestEast, NorthWestSouthEast, NorthSouth, NorthEastSouthWest };
GripPointer PointerForRay(double ray);

}  // namespace canvas
