// The captions of frmPrint in the chosen language: phrases of a text language, or the
// caption pictures of a picture language in place of the labels and button texts.
#include "common/lang_pic_names.h"
#include "common/program_state.h"
#include "output/print_dialog.h"
#include "platform/toolkit/ground.h"

namespace output {
namespace {

constexpr int kLabelPhrases[] = {53, 57, 39, 66, 54, 44, 56};
constexpr int kCancelPhrase = 9, kPrintPhrase = 58;

// The phrase trimmed, in lower case with its first letter in upper case.
QString CaptionOf(int phrase) {
  const QString s = common::Phrase(phrase).trimmed().toLower();
  return s.isEmpty() ? s : s.left(1).toUpper() + s.mid(1);
}

// The caption picture named `key` (for a label, the light one on a dark ground), or null.
const toolkit::ImageBox* PictureFor(const toolkit::ControlArray<toolkit::ImageBox>* pics, const QString& key,
                                    const QWidget* label = nullptr) {
  if (!pics) return nullptr;
  const auto& names = common::Program().LangPicNames;
  const auto found = label ? common::FindLabelPic(names, key, toolkit::OnDarkGround(label), true, common::LangPicCompare::LowerCase, 0)
                           : common::FindLangPic(names, key, true, common::LangPicCompare::LowerCase, 0);
  const toolkit::ImageBox* box = found.index >= 0 ? pics->Get(found.index) : nullptr;
  return box && box->HasPicture() ? box : nullptr;
}

}  // namespace

void frmPrint::ApplyLanguage() {
  const auto& P = common::Program();
  if (P.PictureLanguage.trimmed() == "none") {
    for (int i = 0; i < 7; ++i) {
      const QString caption = CaptionOf(kLabelPhrases[i]);
      if (!caption.isEmpty()) lbl[i]->SetCaption(caption);
      lbl[i]->show();
      imgLangx[i]->hide();
    }
    if (const QString c = CaptionOf(kCancelPhrase); !c.isEmpty()) cmdCancel->SetCaption(c);
    if (const QString c = CaptionOf(kPrintPhrase); !c.isEmpty()) cmdPrint->SetCaption(c);
    return;
  }
  for (int i = 0; i < 7; ++i) {
    toolkit::Label* label = lbl[i];
    toolkit::ImageBox* img = imgLangx[i];
    label->hide();
    img->move(label->pos());
    if (const auto* found = PictureFor(langPics_, common::EnglishPicName(kLabelPhrases[i]), label)) {
      img->SetPicture(found->Picture());
      img->resize(found->Picture().size());
      img->move(label->x() + (label->width() - img->width()) / 2, label->y());
      img->show();
    } else {
      img->hide();
    }
  }
  for (auto [button, phrase] : {std::pair{cmdCancel, kCancelPhrase}, std::pair{cmdPrint, kPrintPhrase}}) {
    if (const auto* found = PictureFor(langPics_, common::EnglishPicName(phrase))) {
      button->SetCaption(QString());
      button->SetPicture(found->Picture());
    }
  }
  imgLangx[3]->move(lbl[3]->x() + (lbl[3]->width() - imgLangx[3]->width()) / 2, imgLangx[3]->y());
  imgLangx[5]->move((width() - imgLangx[5]->width()) / 2, imgLangx[5]->y());
}

}  // namespace output
