/*
 * Turns a key press into a command and the command into numbers, without touching a document.
 * ClassifyKey settles the action and a step of 5 or 1. KeyMoveOffset and KeyResizeStep take such a
 * step and return an offset, or nothing when the key must have no effect.
 */
#include "canvas/key_commands.h"

#include "canvas/handle_drag.h"

namespace canvas {

KeyCommand ClassifyKey(int key, int shift) {
  if (key == KeyDelete) return {KeyAction::Delete, 0};
  if (key < KeyLeft || key > KeyDown) return {};
  // Other bits are masked off first. Two modifiers together, such as Ctrl with Shift, match no
  // case and give no command.
  switch (shift & (ShiftBit | CtrlBit | AltBit)) {
    case 0: return {KeyAction::Move, 5};
    case ShiftBit: return {KeyAction::Move, 1};
    case CtrlBit: return {KeyAction::Resize, 5};
    case AltBit: return {KeyAction::Resize, 1};
    default: return {};
  }
}

std::optional<IntPoint> KeyMoveOffset(int key, int s, IntPoint c, const IntRect& t) {
  switch (key) {
    // With Left 100 and a step of 5, a centre at 107 may move to 102, but one at 106 stays.
    case KeyLeft: if (t.Left + 2 <= c.X - s) return IntPoint{-s, 0}; break;
    case KeyUp: if (t.Top + 2 <= c.Y - s) return IntPoint{0, -s}; break;
    case KeyRight: if (t.Left + t.Width >= c.X + s + 2) return IntPoint{s, 0}; break;
    case KeyDown: if (t.Top + t.Height >= c.Y + s + 2) return IntPoint{0, s}; break;
  }
  return std::nullopt;
}

std::optional<KeyResize> KeyResizeStep(int key, int s, double a) {
  if (key < KeyLeft || key > KeyDown) return std::nullopt;
  auto in = [a](double lo, double hi) { return a >= lo && a <= hi; };
  int sideForX;  // the handle the ranges give Left and Right
  // Whole-degree ranges leave gaps: 44.5 lies in none, so the key does nothing.
  if (in(0, 44) || in(135, 179) || in(180, 224) || in(315, 360)) sideForX = 1;
  else if (in(45, 89) || in(90, 134) || in(225, 269) || in(270, 314)) sideForX = 3;
  else return std::nullopt;
  const bool horizontal = key == KeyLeft || key == KeyRight;
  int handle = horizontal ? sideForX : (sideForX == 1 ? 3 : 1);
  // At the four exact diagonals the ranges give a handle driven along the other axis.
  if (SideIsXDriven(handle, a) != horizontal) handle = handle == 1 ? 3 : 1;
  switch (key) {
    case KeyLeft: return KeyResize{handle, -s, s};
    case KeyUp: return KeyResize{handle, -s, -s};
    default: return KeyResize{handle, s, s};
  }
}

}  // namespace canvas
