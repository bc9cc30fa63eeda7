/*
 * Shows the label only while no picture language is chosen, otherwise hides it.
 */
#include "form/caption_label.h"

#include "common/program_state.h"

namespace form {

void ShowCaptionLabel(toolkit::Label& label, bool shown) {
  label.setVisible(shown && common::Program().PictureLanguage == QLatin1String("none"));
}

}  // namespace form
