/*
 * Clears the program-wide flag always, the window's flag only in TemplateMode 1.
 */
#include "form/composition_changes.h"

#include "common/program_state.h"

namespace form {

void MarkCompositionChanged(WindowState& window) {
  common::Program().NothingToSave = false;
  if (window.TemplateMode == 1) window.TemplateUntouched = false;
}

}  // namespace form
