/*
 * Keeps the pictures in a vector and a position counted from 1, so Undo and Redo move the position
 * and leave the pictures alone. Open has to come first: before it Commit refuses and Current has
 * no entry to return.
 */
#include "retouch/undo_stack.h"

#include <limits>

namespace retouch {

void UndoStack::Open(const QImage& received) {
  entries_.assign(1, received);
  current_ = 1;
}

bool UndoStack::Commit(const QImage& picture) {
  // The limit keeps UndoTop within int16_t.
  if (entries_.empty() || entries_.size() >= static_cast<size_t>(std::numeric_limits<int16_t>::max())) return false;
  entries_.push_back(picture);
  current_ = UndoTop();
  return true;
}

bool UndoStack::Undo() {
  if (current_ - 1 < 1) return false;
  --current_;
  return true;
}

bool UndoStack::Redo() {
  if (current_ + 1 > UndoTop()) return false;
  ++current_;
  return true;
}

void UndoStack::ResetImage() {
  if (entries_.empty()) return;
  entries_.resize(1);
  current_ = 1;
}

}  // namespace retouch
