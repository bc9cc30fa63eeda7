/*
 * Looks up the picture for a phrase: the phrase number gives an English name, the name an index in
 * the program's list, the index an image box. LabelPicture also lets the ground behind the label
 * decide. Both return null when a step finds nothing, so callers need a fallback.
 */
#include "shell/caption_pictures.h"

#include "common/lang_pic_names.h"
#include "platform/toolkit/ground.h"

namespace shell {

const toolkit::ImageBox* CaptionPicture(const LangPictures* pictures, int phrase, bool stopAtBlank) {
  if (!pictures) return nullptr;
  const auto found =
      common::FindLangPic(common::Program().LangPicNames, common::EnglishPicName(phrase), stopAtBlank,
                          common::LangPicCompare::LowerCase, 1);
  // Index 0 counts as not found here.
  const toolkit::ImageBox* box = found.index > 0 ? pictures->Get(found.index) : nullptr;
  return box && box->HasPicture() ? box : nullptr;
}

const toolkit::ImageBox* LabelPicture(const LangPictures* pictures, const QWidget* label, int phrase, bool stopAtBlank) {
  if (!pictures) return nullptr;
  const auto found = common::FindLabelPic(common::Program().LangPicNames, common::EnglishPicName(phrase),
                                          toolkit::OnDarkGround(label), stopAtBlank, common::LangPicCompare::LowerCase, 1);
  const toolkit::ImageBox* box = found.index > 0 ? pictures->Get(found.index) : nullptr;
  return box && box->HasPicture() ? box : nullptr;
}

}  // namespace shell
