#pragma once
// The size dialog of the Shapes command: the width and height of the new blank picture.
// Each side is typed into its box or stepped with the scroll bar beside it; a change that
// makes the area exceed MaxPixels is undone with a beep, and OK accepts only sides of at
// least 200 whose area reaches MinPixels. OK sets DialogAnswer 1 and CanvasWidth x
// CanvasHeight; Cancel, and closing the dialog by its close box, set DialogAnswer 0 and
// 1920 x 1200. Every showing starts from 1920 x 1200.
#include <QLineEdit>
#include <cstdint>
#include <optional>

#include "platform/toolkit/control_array.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/form.h"

namespace shell {

// The number in a size box: a whole number 0..32767 (the scroll bars' range), blanks at
// both ends allowed. Any other text counts as an empty box.
std::optional<int32_t> SideValue(const QString& text);

class frmSize : public toolkit::Form {
  Q_OBJECT
 public:
  // `langPics` is the main window's imgLangML (may be null: no caption pictures).
  explicit frmSize(const toolkit::ControlArray<toolkit::ImageBox>* langPics = nullptr, QWidget* parent = nullptr);

  toolkit::ControlArray<toolkit::Label> lbl;        // 0 title, 1 width, 2 height, 3 maximum
  toolkit::ControlArray<QLineEdit> txt;             // 0 width, 1 height
  toolkit::ControlArray<toolkit::ScrollBar> fsb;    // 0 width, 1 height
  toolkit::Label* Label1 = nullptr;                 // width
  toolkit::Label* Label2 = nullptr;                 // "X"
  toolkit::Label* Label3 = nullptr;                 // height
  toolkit::Label* Label4 = nullptr;                 // "="
  toolkit::Label* Label5 = nullptr;                 // area
  toolkit::Label* Label7 = nullptr;                 // "="
  toolkit::Label* Label8 = nullptr;                 // MaxPixels
  toolkit::CommandButton* cmdOK = nullptr;
  toolkit::CommandButton* cmdCancel = nullptr;
  toolkit::ControlArray<toolkit::ImageBox> imgLangx;  // caption pictures of lbl(0..3)

  // Scripted answers: 0 OK, 1 Cancel.
  void PressButton(int index) override;
  // The captions in the language in force.
  void ApplyLanguage();

 protected:
  void Form_Load() override;
  void Form_Unload(bool& cancel) override;

 private:
  void fsb_Change(int index);
  void txt_Change(int index);
  void cmdOK_Click();
  void cmdCancel_Click();
  void ShowArea(int64_t area);
  const toolkit::ControlArray<toolkit::ImageBox>* langPics_;
  bool answered_ = false;
  int accepted_[2] = {0, 0};  // the sides the scroll bars accepted last
};

// Shows the size dialog modally, unloads it and returns DialogAnswer.
int16_t ShowSizeDialog(const toolkit::ControlArray<toolkit::ImageBox>* langPics = nullptr);

}  // namespace shell
