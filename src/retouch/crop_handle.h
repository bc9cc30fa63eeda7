#pragma once
// One of the eight sizing handles of the retouch dialog's crop frame: a small label that
// reports the left button's press, the moves and the release, in pixels of the handle.
#include <QMouseEvent>

#include "platform/toolkit/controls.h"

namespace retouch {

class CropHandle : public toolkit::Label {
  Q_OBJECT
 public:
  explicit CropHandle(QWidget* parent = nullptr);

 signals:
  void HandleDown(Qt::MouseButton button, int x, int y);
  void HandleMove(Qt::MouseButtons buttons, int x, int y);
  void HandleUp(Qt::MouseButton button);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace retouch
