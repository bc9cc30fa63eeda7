#pragma once
// Handle drags on the selection frame, in display pixels: a resize step moves a corner
// (its neighbours follow along the edge lines) or a side (its corners slide along the
// edges meeting it); the rotate grip turns the object, snapping near the quarter turns.
// Only the frame changes during a drag; the object follows at the release.
#include "canvas/selection_frame.h"

namespace canvas {

// The frame as a drag changes it.
struct FrameShape {
  HandlePoints H{};
  EdgeLines E{};
  double Angle = 0;
};

inline FrameShape FrameOf(const SpriteRecord& s) { return {s.Handle, s.EdgeLine, s.Angle}; }

// Whether a side handle (1, 3, 5, 7) at this angle follows the pointer's x (else its y).
bool SideIsXDriven(int handle, double angle);

// One resize step of handle 0..7 by (dx, dy): the corners and edge lines change; the side
// points are left for RefreshFramePoints. Degenerate edge lines fall back to the rule of
// the nearest quarter turn.
void MoveResizeHandle(FrameShape& f, int handle, double dx, double dy);
// Side points as the midpoints of their edges; the rotate grip moves with handle 1.
void RefreshFramePoints(HandlePoints& h);

// The turn of the rotate grip at `grip` about the display centre `c`, snapped: under 1 to
// 0, within 89..91, 179..181, 269..271 to the quarter turn, above 359 to 0.
double RotationAngle(DoublePoint c, DoublePoint grip);

// The least length of a frame side on the display that a resize may leave.
inline constexpr double kLeastFrameSide = 4.0;

// The trial of a resize step: true when the frame's box centre stays more than 2 pixels
// inside the picture's frame on the display, the step shortens no side below
// kLeastFrameSide and the frame does not fold over. Writes the object's Center from its
// Bounds.
bool CheckHandleResize(SpriteRecord& s, int handle, int dx, int dy, const IntRect& truePic);

// One drag step of handle 0..8 on the object's frame (Handle, EdgeLine; Angle for the
// rotate grip, after which the frame is placed anew for the view).
void DragHandle(SpriteRecord& s, int handle, int dx, int dy, const DisplayMap& map);

}  // namespace canvas
