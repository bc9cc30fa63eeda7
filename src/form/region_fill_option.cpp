/*
 * Switches the option and its caption together; either one missing from its control array is
 * skipped without stopping the other.
 */
#include "form/region_fill_option.h"

#include "form/caption_label.h"

namespace form {

void OfferRegionFill(MainForm& form, bool offered) {
  if (auto* fill = form.OptRegion.Get(2)) fill->setEnabled(offered), fill->setVisible(offered);
  if (auto* caption = form.Label.Get(37)) caption->setEnabled(offered), ShowCaptionLabel(*caption, offered);
}

}  // namespace form
