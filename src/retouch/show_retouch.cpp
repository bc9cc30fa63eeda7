/*
 * Takes the surfaces and returns at once, leaving them as they are.
 */
#include "retouch/frm_colormatrix1.h"

namespace retouch {

void ShowRetouchDialog(const RetouchSurfaces& surfaces) { (void)surfaces; }

}  // namespace retouch
