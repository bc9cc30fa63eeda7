#pragma once
// The language chooser of the first run: the grid of the 24 text languages and the four
// picture languages. A click sets LanguageOffset and PictureLanguage, writes "Base"/"QMR
// Is Here" "yes" and both language settings, and unloads the chooser. Closing it by its
// close box chooses nothing and writes nothing.
#include <vector>

#include "form/main_form.h"
#include "platform/toolkit/control_array.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/form.h"

namespace shell {

class frmLanguage : public toolkit::Form {
  Q_OBJECT
 public:
  // `pictureLanguages`: whether the four picture languages are offered (their pictures
  // can be read).
  explicit frmLanguage(bool pictureLanguages = true, QWidget* parent = nullptr);

  toolkit::Frame* fraFlags = nullptr;
  toolkit::ControlArray<toolkit::ImageBox> imgFlagList;
  toolkit::ControlArray<toolkit::Label> lblFlag;
  toolkit::ControlArray<toolkit::ImageBox> imgCharacterFlag;
  toolkit::ControlArray<toolkit::ImageBox> imgLangCharacter;
  std::vector<form::ListImage> imgLstFlags;

  // True once a language was picked.
  bool Chosen() const { return chosen_; }

  void imgFlagList_Click(int index);
  void imgCharacterFlag_Click(int index);
  // Scripted answers: 0..23 text language i, 100 + k picture language k.
  void PressButton(int index) override;

 protected:
  void Form_Load() override;

 private:
  bool chosen_ = false;
};

// Shows the chooser modally; true when a language was picked.
bool ShowLanguageChooserDialog(bool pictureLanguages);

}  // namespace shell
