#pragma once
// The geometry of the insert-picture editor, free of widgets: fitting a photograph into the
// editor box, the largest crop of a fixed aspect, the places of the frame's grips, and the
// frame's move and fixed-aspect resize by the pointer. Editor pixels throughout; whole
// numbers come from rounding half to even.
#include <QPointF>
#include <array>
#include <cstdint>
#include <optional>

#include "panels/picture_editor_state.h"
#include "records/records.h"

namespace panels {

using records::IntPoint;
using records::IntRect;

inline constexpr float kGripSize = 16;

// The rectangle a picture of width x height takes when fitted, centred and keeping its
// aspect, into a box of boxWidth x boxHeight. Nothing for an empty picture or box.
std::optional<IntRect> FitPicture(int32_t width, int32_t height, double boxWidth, double boxHeight);

// The largest rectangle of aspect (height / width) inside the fitted rectangle, centred on
// it. Nothing when the aspect or the rectangle has no usable size.
std::optional<IntRect> LargestCrop(const IntRect& fitted, float aspect);

// Height / width in single precision; nothing when either side is 0.
std::optional<float> AspectOf(int32_t width, int32_t height);

// The frame reset to the largest crop: its height follows the width by the aspect, unrounded.
FrameRect FrameOnCrop(const IntRect& maxCrop, float aspect);
// A frame taken whole from a stored crop.
FrameRect FrameOf(const IntRect& crop);
// The frame rounded to whole pixels, as a crop is stored.
IntRect RoundedFrame(const FrameRect& frame);

// A stored crop carried from the rectangle it was made on to a new fitted rectangle of the
// same photograph, so that it keeps showing the same part of the picture.
IntRect MapCrop(const IntRect& crop, const IntRect& from, const IntRect& to);

// Where the eight grips (16 x 16) and their marks (9 x 9) go around a frame, by number 0
// top-left, 1 top-middle, 2 top-right, 3 middle-left, 4 middle-right, 5 bottom-left, 6
// bottom-middle, 7 bottom-right (top-left corners), and the frame's four corners.
struct GripPlaces {
  std::array<QPointF, 8> Grips{};
  std::array<QPointF, 8> Marks{};
  std::array<IntPoint, 4> Corners{};  // top-left, top-right, bottom-right, bottom-left
};
GripPlaces PlaceGrips(const FrameRect& frame);

// The frame at a grip's press, each side rounded.
struct ResizeStart {
  int32_t Left = 0, Top = 0, Width = 0, Height = 0, Right = 0, Bottom = 0;
  static ResizeStart Of(const FrameRect& frame);
};
// What bounds a resize: the fitted photograph F, the crop's aspect, the largest and the
// smallest crop.
struct ResizeLimits {
  IntRect Fitted;
  float Aspect = 0;
  int32_t MaxWidth = 0, MaxHeight = 0;
  int32_t MinWidth = 40, MinHeight = 40;
};
// The frame after side grip 1, 3, 4 or 6 was dragged by (dx, dy) since the press: only the
// height follows the pointer, the width follows the height by the aspect, the corner away
// from the grip stays, and the frame stays inside the photograph and within the largest
// and smallest crop. Nothing for another grip, no displacement or an unusable aspect.
std::optional<IntRect> ResizeByGrip(int grip, const ResizeStart& start, float dx, float dy, const ResizeLimits& limits);

// One pointer move of a frame drag: the anchor (Shpold) moved by the displacement since
// the press, held inside the fitted rectangle when there is one (left and top first, then
// right and bottom). Returns the frame's new left and top and leaves in `anchor` the place
// from which the next move counts.
QPointF MoveFrame(FrameRect& anchor, float dx, float dy, const std::optional<IntRect>& fitted);

// Whether the editor box may move to (left, top): at least 100 pixels of its width stay
// over the canvas frame, and its top stays from 10 pixels below the view's top to 100
// pixels above the view's bottom.
struct BoxBounds {
  float FrameLeft = 0, FrameWidth = 0;      // picFrame
  float DisplayTop = 0, DisplayHeight = 0;  // picDisplay
};
bool EditorBoxMayMove(float left, float top, float boxWidth, const BoxBounds& bounds);

}  // namespace panels
