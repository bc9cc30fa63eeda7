#pragma once
// Mouse-move handlers on controls whose class raises no MouseMove of its own.
#include <QWidget>
#include <functional>

namespace panels {

// Calls `onMove` at every mouse move over `widget`, buttons pressed or not.
void OnMouseMove(QWidget* widget, std::function<void()> onMove);

}  // namespace panels
