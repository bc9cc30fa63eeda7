// The canvas key table and its step rules.
#include <gtest/gtest.h>

#include "canvas/key_commands.h"

namespace {

using namespace canvas;

// Delete works under whatever modifiers the rows try, but an arrow takes one at most: plain moves
// by 5, Shift moves by 1, Ctrl resizes by 5, Alt resizes by 1. Two or three together give None
// with step 0.
TEST(KeyCommands, Table) {
  struct Case { int key, shift; KeyAction action; int step; } cases[] = {
      {KeyDelete, 0, KeyAction::Delete, 0}, {KeyDelete, CtrlBit | AltBit, KeyAction::Delete, 0},
      {KeyLeft, 0, KeyAction::Move, 5},     {KeyDown, ShiftBit, KeyAction::Move, 1},
      {KeyUp, CtrlBit, KeyAction::Resize, 5}, {KeyRight, AltBit, KeyAction::Resize, 1},
      {KeyLeft, ShiftBit | CtrlBit, KeyAction::None, 0}, {KeyUp, CtrlBit | AltBit, KeyAction::None, 0},
      {KeyLeft, ShiftBit | CtrlBit | AltBit, KeyAction::None, 0}, {65, 0, KeyAction::None, 0},
  };
  for (const Case& c : cases) {
    const KeyCommand k = ClassifyKey(c.key, c.shift);
    EXPECT_EQ(k.Action, c.action) << c.key << "/" << c.shift;
    EXPECT_EQ(k.Step, c.step) << c.key << "/" << c.shift;
  }
}

// The frame spans x 10 to 410 and y 20 to 320, so a point may reach 12 to 408 and 22 to 318. Down
// from 314 would land on 319 and is refused whole, not shortened to 318.
TEST(KeyCommands, MovesStopTwoPixelsInsideTheFrame) {
  const IntRect t{10, 20, 400, 300};
  EXPECT_EQ(KeyMoveOffset(KeyLeft, 5, {17, 100}, t), (IntPoint{-5, 0}));  // ends exactly 2 inside
  EXPECT_FALSE(KeyMoveOffset(KeyLeft, 5, {16, 100}, t));
  EXPECT_EQ(KeyMoveOffset(KeyRight, 1, {407, 100}, t), (IntPoint{1, 0}));
  EXPECT_FALSE(KeyMoveOffset(KeyRight, 1, {408, 100}, t));
  EXPECT_EQ(KeyMoveOffset(KeyUp, 5, {100, 27}, t), (IntPoint{0, -5}));
  EXPECT_FALSE(KeyMoveOffset(KeyDown, 5, {100, 314}, t));
}

// Dx and Dy both carry the step whichever handle is chosen, and their signs depend on the key
// alone: Left gives -5, 5 and Up gives -5, -5 at each angle tried. At 44.5 degrees there is no
// handle at all, while 45 and 46 have one.
TEST(KeyCommands, ResizeHandleByAngle) {
  struct Case { int key; double angle; std::optional<int> handle; int dx, dy; } cases[] = {
      {KeyRight, 0, 1, 5, 5},  {KeyUp, 0, 3, -5, -5}, {KeyDown, 100, 1, 5, 5}, {KeyLeft, 60, 3, -5, 5},
      {KeyRight, 44.5, std::nullopt, 0, 0},
      // The exact diagonals take the handle driven along the arrow.
      {KeyRight, 45, 1, 5, 5}, {KeyUp, 45, 3, -5, -5}, {KeyRight, 46, 3, 5, 5}, {KeyLeft, 135, 3, -5, 5},
      {KeyDown, 225, 3, 5, 5}, {KeyRight, 315, 3, 5, 5},
  };
  for (const Case& c : cases) {
    const auto r = KeyResizeStep(c.key, 5, c.angle);
    ASSERT_EQ(r.has_value(), c.handle.has_value()) << c.key << " at " << c.angle;
    // Rows that expect no handle end here, as there is no step to dereference.
    if (!r) continue;
    EXPECT_EQ(r->Handle, *c.handle) << c.key << " at " << c.angle;
    EXPECT_EQ(r->Dx, c.dx);
    EXPECT_EQ(r->Dy, c.dy);
  }
}

}  // namespace
