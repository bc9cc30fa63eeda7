#pragma once
// The retouch undo stack: entry 1 the picture as received, each further entry one committed
// adjustment. A commit always goes on top, also after Undo; the undone entries stay below.
#include <QImage>
#include <cstdint>
#include <vector>

namespace retouch {

class UndoStack {
 public:
  // Entry 1 becomes `received`; UndoCurrent and UndoTop are 1.
  void Open(const QImage& received);
  // Loads `picture` as entry UndoTop + 1 and makes it UndoTop and UndoCurrent. Refused
  // (false) when the 16-bit entry count is exhausted.
  bool Commit(const QImage& picture);
  bool Undo();
  bool Redo();
  // Unloads every entry above 1.
  void ResetImage();

  int16_t UndoCurrent() const { return current_; }
  int16_t UndoTop() const { return static_cast<int16_t>(entries_.size()); }
  const QImage& Current() const { return entries_[current_ - 1]; }
  const QImage& Entry(int16_t i) const { return entries_[i - 1]; }

 private:
  std::vector<QImage> entries_;  // entries 1..UndoTop
  int16_t current_ = 0;
};

}  // namespace retouch
