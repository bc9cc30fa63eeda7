#pragma once
// An edit of the composition by a panel: the closing and template questions must offer to
// save it, also after the composition was last saved or freshly loaded.
#include "common/program_state.h"
#include "form/window_state.h"

namespace panels {

inline void MarkCompositionChanged(form::WindowState& W) {
  common::Program().NothingToSave = false;
  if (W.TemplateMode == 1) W.TemplateUntouched = false;
}

}  // namespace panels
