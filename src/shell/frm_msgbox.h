#pragma once
// The program's own message box. The caller sets MsgIcon, MsgButtons and MsgId, shows the
// box modally and reads DialogAnswer: the place of the pressed button (0 left, 1 middle,
// 2 right), 2 when the box is closed without a button. Enter and Esc press the right
// button. Texts are phrases of the current text language; in a picture language the box
// shows the main window's caption pictures instead.
#include <QString>
#include <array>

#include "platform/toolkit/control_array.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/form.h"

namespace shell {

class frmMsgbox : public toolkit::Form {
  Q_OBJECT
 public:
  // `langPics` is the main window's imgLangML (may be null: no caption pictures).
  explicit frmMsgbox(const toolkit::ControlArray<toolkit::ImageBox>* langPics = nullptr, QWidget* parent = nullptr);

  toolkit::ControlArray<toolkit::ImageBox> img;  // 0 the visible slot, 1..4 the icons
  toolkit::Label* Label1 = nullptr;
  toolkit::ImageBox* ImgLangHeader = nullptr;
  toolkit::ImageBox* ImgLang = nullptr;
  toolkit::ControlArray<toolkit::CommandButton> cmd;  // 0 left, 1 middle, 2 right

  std::array<QString, 14> MessageTexts;
  bool ButtonPressed = false;

  void PressButton(int index) override;

  // The text of message `id` in the current text language (empty for an unknown id).
  static QString MessageText(int id);

 protected:
  void Form_Load() override;
  void Form_Unload(bool& cancel) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void cmd_Click(int index);
  void SetTextButtons();
  void SetPictureButtons();
  const toolkit::ControlArray<toolkit::ImageBox>* langPics_;
};

// Shows message `id` with button set `buttons` and icon `icon` and returns DialogAnswer.
int16_t ShowMessage(int16_t id, int16_t buttons, int16_t icon,
                    const toolkit::ControlArray<toolkit::ImageBox>* langPics = nullptr);

}  // namespace shell
