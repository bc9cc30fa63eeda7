/*
 * Walks from a control up through its parents to the first picture box, self-filling widget or
 * window, and takes the colour there.
 */
#include "platform/toolkit/ground.h"

#include "platform/toolkit/controls.h"

namespace toolkit {

QColor GroundColor(const QWidget* control) {
  for (const QWidget* w = control; w; w = w->parentWidget()) {
    if (auto* box = qobject_cast<const PictureBox*>(w)) {
      const uint32_t c = box->BackColor();
      // Red is the low byte: 0x0000FF gives (255, 0, 0).
      return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    }
    if (w->autoFillBackground() || w->isWindow()) return w->palette().color(w->backgroundRole());
  }
  return Qt::white;
}

bool OnDarkGround(const QWidget* control) { return GroundColor(control).lightnessF() < 0.5; }

}  // namespace toolkit
