#pragma once
// The colour a control is seen on, for captions that must read on it: a caption picture
// drawn light goes on a dark ground, one drawn dark on a light ground.
#include <QColor>
#include <QWidget>

namespace toolkit {

// The control's own back colour when it paints one, else that of the nearest container
// that paints its background (a picture box's back colour, a frame's or a form's).
QColor GroundColor(const QWidget* control);
// True when GroundColor is dark (less than half lightness).
bool OnDarkGround(const QWidget* control);

}  // namespace toolkit
