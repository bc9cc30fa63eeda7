/*
 * Asks for the program's language with a grid of flags and records the answer in the shared
 * program state and in the settings. The constructor builds the grid and ties each flag and its
 * caption to one handler; Form_Load fills in the names and flags of the text languages. A click
 * stores both language values, sets chosen_ and unloads the form, which ends the modal run, and
 * ShowLanguageChooserDialog then reads chosen_.
 */
#include "shell/frm_language.h"

#include <memory>

#include "common/program_state.h"
#include "form/flag_grid.h"
#include "platform/settings/settings.h"
#include "platform/toolkit/screen.h"
#include "shell/manifest.h"

namespace shell {
namespace {
using common::Program;
void Save(const char* section, const char* key, const QString& value) {
  settings::SaveSetting(kAppName, section, key, value);
}
}  // namespace

frmLanguage::frmLanguage(bool pictureLanguages, QWidget* parent) : toolkit::Form(parent) {
  setWindowTitle("Quillmoor");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  const int tx = std::max(1, toolkit::TwipsPerPixelX()), ty = std::max(1, toolkit::TwipsPerPixelY());
  // The design's outer size leaves the grid's last row under the lower edge: the inner
  // area takes the whole design height so that all 28 languages show.
  setFixedSize(4860 / tx - 6, 8715 / ty);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
  setPalette(pal);
  fraFlags = new toolkit::Frame(this);
  fraFlags->SetBackColor(0x404040);
  fraFlags->setGeometry(0, 0, 4815 / tx, 8775 / ty);
  fraFlags->setCursor(Qt::ArrowCursor);
  // The loops below connect clicks by walking these four arrays, so the grid has to be built
  // before them.
  form::BuildFlagGrid(fraFlags, {imgFlagList, lblFlag, imgCharacterFlag, imgLangCharacter}, tx, ty);
  imgLstFlags = form::FlagImageList();
  for (const auto& [i, flag] : imgFlagList) {
    // The index is copied into the lambda, since the loop variable is gone by the time a click
    // comes.
    connect(flag, &toolkit::ImageBox::Click, this, [this, i = i] { imgFlagList_Click(i); });
    connect(lblFlag[i], &toolkit::Label::Click, this, [this, i = i] { imgFlagList_Click(i); });
  }
  for (const auto& [k, flag] : imgCharacterFlag) {
    connect(flag, &toolkit::ImageBox::Click, this, [this, k = k] { imgCharacterFlag_Click(k); });
    connect(imgLangCharacter[k], &toolkit::ImageBox::Click, this, [this, k = k] { imgCharacterFlag_Click(k); });
    // The flags are hidden, not left out, so the arrays stay complete; imgCharacterFlag_Click
    // refuses a hidden one.
    flag->setVisible(pictureLanguages);
    imgLangCharacter[k]->setVisible(pictureLanguages);
  }
}

void frmLanguage::Form_Load() {
  toolkit::CenterForm(*this);
  // The second bound keeps the loop inside the image list should it hold fewer than 24 flags.
  for (int i = 0; i < 24 && i < static_cast<int>(imgLstFlags.size()); ++i) {
    lblFlag[i]->SetCaption(imgLstFlags[static_cast<size_t>(i)].Key.trimmed());
    imgFlagList[i]->SetPicture(imgLstFlags[static_cast<size_t>(i)].Picture);
  }
}

void frmLanguage::imgFlagList_Click(int index) {
  if (index < 0 || index >= static_cast<int>(imgLstFlags.size())) return;
  auto& P = Program();
  // The two values work as a pair: a text language sets this one to "none", and a picture language
  // puts the offset back to "0".
  P.PictureLanguage = "none";
  Save("Base", "QMR Is Here", "yes");
  P.LanguageOffset = imgLstFlags[static_cast<size_t>(index)].Tag;
  Save("Options", "Languagex", P.LanguageOffset);
  Save("Options", "CurpicLanguage", "none");
  chosen_ = true;
  Unload();
}

void frmLanguage::imgCharacterFlag_Click(int index) {
  // isVisibleTo asks whether the flag would show once the form is shown, so a scripted answer
  // works before the window is on screen.
  if (!imgCharacterFlag.Has(index) || !imgCharacterFlag[index]->isVisibleTo(this)) return;
  auto& P = Program();
  P.PictureLanguage = QString::number(index);
  P.LanguageOffset = "0";
  Save("Base", "QMR Is Here", "yes");
  Save("Options", "CurpicLanguage", P.PictureLanguage);
  Save("Options", "Languagex", "0");
  chosen_ = true;
  Unload();
}

void frmLanguage::PressButton(int index) {
  // For example, 102 picks picture language 2 and 5 picks text language 5.
  if (index >= 100) imgCharacterFlag_Click(index - 100);
  else imgFlagList_Click(index);
}

bool ShowLanguageChooserDialog(bool pictureLanguages) {
  auto chooser = std::make_unique<frmLanguage>(pictureLanguages);
  chooser->ShowModal();
  const bool chosen = chooser->Chosen();
  chooser->Unload();
  return chosen;
}

}  // namespace shell
