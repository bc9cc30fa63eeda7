#pragma once
// The help pages: one page of instructions, a picture, for each of the 24 text languages
// and the four picture languages. Opening the form shows the page of the language in
// force; the form is closed by its close box.
#include <QString>

#include "platform/toolkit/control_array.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/form.h"

namespace shell {

inline constexpr int kHelpPages = 28;

// The page of a language: text language n (LanguageOffset n x 101) is page n, picture
// language k is page 24 + k. A picture language outside "0".."3", or an offset that is no
// language, gives page 0 (English). `name` receives the language's name (empty then).
int HelpPageOf(const QString& pictureLanguage, const QString& languageOffset, QString* name = nullptr);

class frmHelp : public toolkit::Form {
  Q_OBJECT
 public:
  explicit frmHelp(QWidget* parent = nullptr);

  toolkit::ControlArray<toolkit::ImageBox> Img;  // 0..27, the pages
  toolkit::Label* Label1 = nullptr;

  // The page now in view (-1 before Load).
  int ShownPage() const { return shown_; }
  // Fills Label1 from "\Instructions.txt" of the program folder (empty when missing).
  void LoadText();

 protected:
  void Form_Load() override;

 private:
  int shown_ = -1;
};

// Shows the help pages modally.
void ShowHelp();

}  // namespace shell
