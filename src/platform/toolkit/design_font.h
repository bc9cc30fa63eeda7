#pragma once
// The face the forms are designed in ("Microsoft Sans Serif", and "MS Sans Serif" in the
// message box) does not exist here; every form takes its design fonts from this one place.
// The substitute is Liberation Sans, whose advance widths are those of the design face's
// width class (Helvetica's), so a caption takes the room it took in the design.
#include <QFont>

namespace toolkit {

inline constexpr const char* kDesignFace = "Liberation Sans";

// The design face at `points`, sized as the platform sizes a font: the em is the points
// in whole pixels of the screen (8.25 points are 11 pixels at 15 twips per pixel).
QFont DesignFont(double points = 8.25, bool bold = false);

}  // namespace toolkit
