#pragma once
// The one rule for "the picture changed since it was last saved", called by every command
// that changes what a save would write (canvas commands, panel edits, region and
// background pictures, the retouch hand-back). Selecting, hovering, zooming, scrolling
// and opening a panel are not changes and do not call it.
#include "form/window_state.h"

namespace form {

// NothingToSave becomes false, so closing or replacing the picture asks first; in
// template mode TemplateUntouched becomes false as well, so a template click asks too.
void MarkCompositionChanged(WindowState& window);

}  // namespace form
