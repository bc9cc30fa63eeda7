#pragma once
// Showing a translated caption label of the main window again.
#include "platform/toolkit/controls.h"

namespace form {

// Shows `label` (hides it with `shown` false) in a text language. In a picture language the
// label's caption picture lies over it and the label stays hidden, so that no text shows
// beneath or beside the picture.
void ShowCaptionLabel(toolkit::Label& label, bool shown = true);

}  // namespace form
