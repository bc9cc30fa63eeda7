/*
 * Checks the undo history with images of different widths, so the width of the current image tells
 * which state is showing. Opening makes state 1, commits are numbered above the top, and undo and
 * redo step through those numbers.
 */
#include "retouch/undo_stack.h"

#include <gtest/gtest.h>

namespace retouch {
namespace {

QImage Filled(int w, QRgb c) {
  QImage i(w, 1, QImage::Format_RGB32);
  i.fill(c);
  return i;
}

TEST(UndoStack, CommitGoesOnTopEvenAfterUndo) {
  UndoStack s;
  s.Open(Filled(1, 0xFF000001));
  EXPECT_EQ(s.UndoCurrent(), 1);
  EXPECT_EQ(s.UndoTop(), 1);
  EXPECT_FALSE(s.Undo());
  EXPECT_FALSE(s.Redo());
  s.Commit(Filled(2, 0xFF000002));
  s.Commit(Filled(3, 0xFF000003));
  EXPECT_TRUE(s.Undo());
  EXPECT_TRUE(s.Undo());
  EXPECT_EQ(s.Current().width(), 1);
  // States 1 to 3 exist and 1 is current, so this commit becomes 4, not 2.
  s.Commit(Filled(4, 0xFF000004));
  EXPECT_EQ(s.UndoTop(), 4);
  EXPECT_EQ(s.UndoCurrent(), 4);
  EXPECT_TRUE(s.Undo());
  EXPECT_EQ(s.Current().width(), 3);  // the highest before it, not the one it came from
  EXPECT_TRUE(s.Redo());
  EXPECT_FALSE(s.Redo());
  s.ResetImage();
  EXPECT_EQ(s.UndoTop(), 1);
  EXPECT_EQ(s.UndoCurrent(), 1);
  EXPECT_EQ(s.Current().width(), 1);
}

TEST(UndoStack, CommitBeforeOpenIsRefused) {
  UndoStack s;
  EXPECT_FALSE(s.Commit(Filled(1, 0)));
  EXPECT_EQ(s.UndoTop(), 0);
}

}  // namespace
}  // namespace retouch
