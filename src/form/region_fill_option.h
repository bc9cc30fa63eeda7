#pragma once
// The region-1 Fill option of the side panel, offered for an ordinary object and taken
// away for a user-picture slot, which takes no fill of its own.
#include "form/main_form.h"

namespace form {

// Shows and enables the option `OptRegion`(2) with its caption `Label`(37), or hides and
// disables both. In a picture language the caption is a picture laid over the label,
// which stays hidden so that its text does not show beneath the picture.
void OfferRegionFill(MainForm& form, bool offered);

}  // namespace form
