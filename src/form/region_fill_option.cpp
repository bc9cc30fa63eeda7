#include "form/region_fill_option.h"

#include "common/program_state.h"

namespace form {

void OfferRegionFill(MainForm& form, bool offered) {
  if (auto* fill = form.OptRegion.Get(2)) fill->setEnabled(offered), fill->setVisible(offered);
  const bool textCaptions = common::Program().PictureLanguage == "none";
  if (auto* caption = form.Label.Get(37)) caption->setEnabled(offered), caption->setVisible(offered && textCaptions);
}

}  // namespace form
