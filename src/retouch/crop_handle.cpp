/*
 * Forwards mouse events as signals with positions rounded to whole pixels, whichever button is
 * involved, leaving the choice of button to the receiver.
 */
#include "retouch/crop_handle.h"

namespace retouch {

CropHandle::CropHandle(QWidget* parent) : toolkit::Label(parent) {
  setMouseTracking(true);  // a move without a button still refreshes the size label
  SetBackStyle(1);
  SetBackColor(0xFFFFFF);
  setFrameShape(QFrame::Box);
}

void CropHandle::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  emit HandleDown(event->button(), p.x(), p.y());
}

void CropHandle::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  // Moves carry the set of buttons held, empty while hovering; press and release carry the one
  // that changed.
  emit HandleMove(event->buttons(), p.x(), p.y());
}

void CropHandle::mouseReleaseEvent(QMouseEvent* event) { emit HandleUp(event->button()); }

}  // namespace retouch
