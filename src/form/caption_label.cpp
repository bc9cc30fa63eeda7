#include "form/caption_label.h"

#include "common/program_state.h"

namespace form {

void ShowCaptionLabel(toolkit::Label& label) {
  if (common::Program().PictureLanguage == QLatin1String("none")) label.show();
}

}  // namespace form
