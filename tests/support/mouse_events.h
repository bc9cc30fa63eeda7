#pragma once
// Mouse events as the platform delivers them to a control: sent straight to it, so its
// handlers see the press, move and release a user's pointer gives, at a point in the
// control's own coordinates.
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace qmtest {

inline void SendMouse(QWidget* target, QEvent::Type type, QPoint p, Qt::MouseButton button = Qt::NoButton,
                      Qt::MouseButtons buttons = Qt::NoButton) {
  QMouseEvent e(type, QPointF(p), target->mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(target, &e);
}

// A press and a release of `button` at `p`.
inline void ClickAt(QWidget* target, QPoint p, Qt::MouseButton button = Qt::LeftButton) {
  SendMouse(target, QEvent::MouseButtonPress, p, button, button);
  SendMouse(target, QEvent::MouseButtonRelease, p, button, Qt::NoButton);
}

}  // namespace qmtest
