#pragma once
// Small helpers for the panels' controls: the colour a swatch label shows, and mouse-move
// handlers on controls whose class raises no MouseMove of its own.
#include <QWidget>
#include <cstdint>
#include <functional>

namespace toolkit {
class Label;
}

namespace panels {

// The OLE colour of a swatch (a label whose back colour shows the colour).
uint32_t SwatchColour(const toolkit::Label* swatch);

// Calls `onMove` at every mouse move over `widget`, buttons pressed or not.
void OnMouseMove(QWidget* widget, std::function<void()> onMove);

}  // namespace panels
