// The main window's flag panel: the flag at the left of the top bar opens and closes it,
// and a click on a language's flag or name switches every caption at once and stores the
// choice in the settings.
#include "common/program_state.h"
#include "platform/settings/settings.h"
#include "shell/frm_language.h"
#include "shell/frm_qmr_main.h"
#include "shell/manifest.h"
#include "shell/picture_languages.h"

namespace shell {
namespace {
using common::Program;
void Save(const char* section, const char* key, const QString& value) {
  settings::SaveSetting(kAppName, section, key, value);
}
}  // namespace

void frmQMRMain::ConnectLanguageHandlers() {
  for (int i = 0; i < 2; ++i) connect(imgFlag[i], &ImageBox::Click, this, [this] { imgFlag_Click(); });
  for (const auto& [i, flag] : imgFlagList) {
    connect(flag, &ImageBox::Click, this, [this, i = i] { imgFlagList_Click(i); });
    connect(lblFlag[i], &toolkit::Label::Click, this, [this, i = i] { imgFlagList_Click(i); });
  }
  for (const auto& [k, flag] : imgCharacterFlag) {
    connect(flag, &ImageBox::Click, this, [this, k = k] { imgCharacterFlag_Click(k); });
    connect(imgLangCharacter[k], &ImageBox::Click, this, [this, k = k] { imgCharacterFlag_Click(k); });
  }
}

bool frmQMRMain::ShowLanguageChooser() { return ShowLanguageChooserDialog(PictureLanguagesOffered); }

void frmQMRMain::OfferPictureLanguages(bool offered) {
  PictureLanguagesOffered = offered;
  for (const auto& [k, flag] : imgCharacterFlag) {
    flag->setVisible(offered);
    imgLangCharacter[k]->setVisible(offered);
  }
}

void frmQMRMain::imgFlag_Click() {
  if (fraFlag->isVisibleTo(this)) {
    fraFlag->hide();
    return;
  }
  fraFlag->show();
  fraFlag->raise();
}

void frmQMRMain::imgFlagList_Click(int index) {
  if (index < 0 || index >= static_cast<int>(imgLstFlags.size())) return;
  auto& P = Program();
  // 1, 2.
  fraFlag->hide();
  imgFlag[0]->SetPicture(imgFlagList[index]->Picture());
  P.LanguageOffset = imgLstFlags[static_cast<size_t>(index)].Tag;
  Save("Options", "Languagex", P.LanguageOffset);
  // 3. Leaving a picture language.
  if (P.PictureLanguage != "none") {
    P.PictureLanguage = "none";
    Save("Options", "CurpicLanguage", P.PictureLanguage);
    for (const auto& [i, pic] : imgLangpic) pic->hide();
    for (CommandButton* b : LangButtons) b->SetPicture(QPixmap());
    for (size_t j = 1; j < LangLabels.size(); ++j) LangLabels[j]->show();
    cmbCategories[W.TemplateMode == 1 ? 1 : 0]->show();
    // The canvas's picture command panel keeps its pictures but is not shown in a text
    // language; one left open would offer them in the new language.
    picPopUp->hide();
  }
  // 4, 5.
  ApplyLanguage();
  for (QWidget* c : std::initializer_list<QWidget*>{fraCategory, imgCat, lblGroup, imgCatDrop}) c->hide();
  // 6, 7.
  if (W.TemplateMode == 1) Canvas->RedrawPicture();
  picDisplay->setFocus();
}

void frmQMRMain::imgCharacterFlag_Click(int index) {
  if (index < 0 || index > 3) return;
  fraFlag->hide();
  // Without readable pictures the picture languages are not offered.
  if (!LangPicsReadable()) {
    OfferPictureLanguages(false);
    return;
  }
  auto& P = Program();
  // 1, 2.
  imgFlag[0]->SetPicture(imgCharacterFlag[index]->Picture());
  P.PictureLanguage = QString::number(index);
  P.LanguageOffset = "0";
  Save("Options", "CurpicLanguage", P.PictureLanguage);
  Save("Options", "Languagex", "0");
  // 3.
  ApplyPictureLanguage();
  // 4.
  ComboBox* list = cmbCategories[W.TemplateMode == 1 ? 1 : 0];
  if (list->ListIndex() >= 0) Templates->SelectCategory(static_cast<int16_t>(list->ListIndex()));
  // 5, 6.
  if (W.TemplateMode == 1) Canvas->RedrawPicture();
  picDisplay->setFocus();
}

}  // namespace shell
