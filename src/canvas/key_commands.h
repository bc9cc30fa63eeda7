#pragma once
// The keys of the canvas while an object is selected: Delete, the arrows (a move of 5
// display pixels, 1 with Shift) and the arrows with Ctrl or Alt (a resize of 5 or 1 through
// a side handle chosen by the object's angle). The table and the step rules, pure.
#include <optional>

#include "canvas/document.h"

namespace canvas {

// Key codes and modifier bits as the handler receives them.
enum CanvasKey : int { KeyDelete = 46, KeyLeft = 37, KeyUp = 38, KeyRight = 39, KeyDown = 40 };
enum KeyShiftBits : int { ShiftBit = 1, CtrlBit = 2, AltBit = 4 };

enum class KeyAction { None, Delete, Move, Resize };
struct KeyCommand {
  KeyAction Action = KeyAction::None;
  int Step = 0;  // display pixels
};
KeyCommand ClassifyKey(int keyCode, int shiftBits);

// The move offset of an arrow, or nothing when the object's display centre would come
// closer than 2 pixels to an edge of the picture's frame.
std::optional<IntPoint> KeyMoveOffset(int keyCode, int step, IntPoint centre, const IntRect& truePic);

struct KeyResize {
  int Handle = 0;
  int Dx = 0, Dy = 0;
};
// The side handle and offset of a resize arrow at the object's angle, or nothing for an
// angle between the ranges of whole degrees. The handle chosen is always one that moves
// along the arrow's axis, so every arrow moves the way it points.
std::optional<KeyResize> KeyResizeStep(int keyCode, int step, double angle);

}  // namespace canvas
