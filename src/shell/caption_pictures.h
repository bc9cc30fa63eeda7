#pragma once
// The caption pictures of the picture languages as the dialogs take them: the main
// window's imgLangML(j) shows the picture named LangPicNames(j), and a dialog finds the
// picture of a phrase by that phrase's English name, never by a fixed position, so it
// does not depend on the order in which the database hands out its rows.
#include "platform/toolkit/control_array.h"
#include "platform/toolkit/controls.h"

namespace shell {

using LangPictures = toolkit::ControlArray<toolkit::ImageBox>;

// The picture for English phrase `phrase`, or null when the language has none (or no
// pictures are given). With stopAtBlank the walk of the names ends at the first "Blank".
const toolkit::ImageBox* CaptionPicture(const LangPictures* pictures, int phrase, bool stopAtBlank = false);
// The picture for the caption label `label` of English phrase `phrase`, light on a dark
// ground (common::FindLabelPic).
const toolkit::ImageBox* LabelPicture(const LangPictures* pictures, const QWidget* label, int phrase, bool stopAtBlank);

}  // namespace shell
