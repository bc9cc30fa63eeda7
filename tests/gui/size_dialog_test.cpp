// The size dialog with real boxes, scroll bars and buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "common/program_state.h"
#include "platform/dialogs/script.h"
#include "platform/toolkit/screen.h"
#include "shell/frm_size.h"

using common::Program;
using shell::frmSize;

namespace {
class SizeDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    common::ResetProgram();
    Program().MaxPixels = 5000000;
    Program().MinPixels = 40000;
    Program().DialogAnswer = 7;  // something from before
    for (int p = 0; p < 101; ++p) Program().TextTable[static_cast<size_t>(p)] = QString(30, ' ');
    dialog = std::make_unique<frmSize>();
    dialog->Load();
    dialog->show();
    beeps = toolkit::BeepCount();
  }
  void TearDown() override {
    dialog.reset();
    common::ResetProgram();
  }
  // Replaces the whole text of a box by typing.
  void Type(int box, const QString& text) {
    QLineEdit* edit = dialog->txt[box];
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
  }
  int Beeps() const { return toolkit::BeepCount() - beeps; }
  void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

  std::unique_ptr<frmSize> dialog;
  int beeps = 0;
};
}  // namespace

TEST_F(SizeDialog, StartsAt1920By1200AndShowsTheMaximum) {
  EXPECT_EQ(dialog->txt[0]->text(), "1920");
  EXPECT_EQ(dialog->txt[1]->text(), "1200");
  EXPECT_EQ(dialog->fsb[0]->Value(), 1920);
  EXPECT_EQ(dialog->Label1->Caption(), "1920");
  EXPECT_EQ(dialog->Label3->Caption(), "1200");
  EXPECT_EQ(dialog->Label5->Caption(), "2304000");
  EXPECT_EQ(dialog->Label8->Caption(), "5000000");
  EXPECT_EQ(dialog->windowTitle(), "Quillmoor");
}

TEST_F(SizeDialog, EveryControlLiesWhollyInsideTheDialog) {
  for (QWidget* w : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (w->isVisibleTo(dialog.get())) {
      EXPECT_TRUE(dialog->rect().contains(w->geometry())) << w->metaObject()->className();
    }
  }
}

TEST_F(SizeDialog, TypingWithinTheMaximumMovesTheScrollBar) {
  Type(0, "3000");
  EXPECT_EQ(dialog->fsb[0]->Value(), 3000);
  EXPECT_EQ(dialog->Label1->Caption(), "3000");
  EXPECT_EQ(dialog->Label5->Caption(), "3600000");
  EXPECT_EQ(Beeps(), 0);
  // 2500 x 2000 is exactly the maximum: accepted.
  Type(0, "2500");
  Type(1, "2000");
  EXPECT_EQ(dialog->txt[1]->text(), "2000");
  EXPECT_EQ(dialog->Label5->Caption(), "5000000");
  EXPECT_EQ(Beeps(), 0);
  Click(dialog->cmdOK);
  EXPECT_EQ(Program().DialogAnswer, 1);
  EXPECT_EQ(Program().CanvasWidth, 2500);
  EXPECT_EQ(Program().CanvasHeight, 2000);
  EXPECT_FALSE(dialog->IsLoaded());
}

TEST_F(SizeDialog, AChangeBeyondTheMaximumIsUndoneWithABeep) {
  dialog->txt[0]->setText("5000");  // pasted whole
  EXPECT_EQ(dialog->txt[0]->text(), "1920");
  EXPECT_EQ(dialog->fsb[0]->Value(), 1920);
  EXPECT_EQ(Beeps(), 1);
  // Typed digit by digit: the last digit is refused and the box goes back to 500.
  Type(0, "5000");
  EXPECT_EQ(dialog->txt[0]->text(), "500");
  EXPECT_EQ(Beeps(), 2);
  // The scroll bar refuses a step too far just as well.
  Type(0, "4160");
  dialog->fsb[0]->SetValue(4170);
  EXPECT_EQ(dialog->fsb[0]->Value(), 4160);
  EXPECT_EQ(dialog->txt[0]->text(), "4160");
  EXPECT_EQ(Beeps(), 3);
  dialog->fsb[0]->SetValue(4000);
  EXPECT_EQ(dialog->txt[0]->text(), "4000");
  EXPECT_EQ(dialog->Label5->Caption(), "4800000");
}

// OK is the dialog's default button: Enter in a size box accepts what was typed, as a
// click on OK does. Enter on another button that has the focus presses nothing.
TEST_F(SizeDialog, EnterInABoxPressesOk) {
  Type(0, "800");
  QTest::keyClick(dialog->txt[0], Qt::Key_Return);
  EXPECT_FALSE(dialog->IsLoaded());
  EXPECT_EQ(Program().DialogAnswer, 1);
  EXPECT_EQ(Program().CanvasWidth, 800);
  EXPECT_EQ(Program().CanvasHeight, 1200);

  frmSize refused;  // a side below 200: Enter is refused with a beep, as OK is
  refused.Load();
  refused.show();
  refused.txt[1]->setText("150");
  QTest::keyClick(refused.txt[1], Qt::Key_Enter);
  EXPECT_TRUE(refused.IsLoaded());
  EXPECT_EQ(refused.txt[1]->text(), "200");
  EXPECT_EQ(Beeps(), 1);

  refused.txt[1]->setText("300");
  refused.cmdCancel->setFocus();
  QTest::keyClick(refused.cmdCancel, Qt::Key_Return);
  EXPECT_TRUE(refused.IsLoaded());
  EXPECT_EQ(Program().CanvasHeight, 1200);
}

TEST_F(SizeDialog, OkWithASideBelow200ResetsBoth) {
  Type(0, "150");
  Type(1, "300");
  Click(dialog->cmdOK);
  EXPECT_TRUE(dialog->IsLoaded());
  EXPECT_EQ(dialog->txt[0]->text(), "200");
  EXPECT_EQ(dialog->txt[1]->text(), "200");
  EXPECT_EQ(dialog->fsb[0]->Value(), 200);
  EXPECT_EQ(dialog->fsb[1]->Value(), 200);
  EXPECT_EQ(dialog->Label5->Caption(), "40000");
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(Program().DialogAnswer, 7);
  Click(dialog->cmdOK);
  EXPECT_EQ(Program().DialogAnswer, 1);
  EXPECT_EQ(Program().CanvasWidth, 200);
  EXPECT_EQ(Program().CanvasHeight, 200);
}

TEST_F(SizeDialog, AnEmptyOrUnreadableBoxOnlyBeeps) {
  Type(1, "");
  EXPECT_EQ(dialog->txt[1]->text(), "");
  EXPECT_EQ(Beeps(), 0);  // no check while a box is empty
  Click(dialog->cmdOK);
  EXPECT_EQ(Beeps(), 1);
  EXPECT_TRUE(dialog->IsLoaded());
  EXPECT_EQ(Program().DialogAnswer, 7);
  // Text that is no whole number of the range counts as empty; nothing is converted.
  for (const char* text : {"abc", "-20", "40000", "99999999999"}) {
    dialog->txt[1]->setText(text);
    Click(dialog->cmdOK);
    EXPECT_TRUE(dialog->IsLoaded()) << text;
    EXPECT_EQ(dialog->fsb[1]->Value(), 1200) << text;
  }
  EXPECT_EQ(Beeps(), 5);
  // The box itself refuses letters as they are typed.
  Type(1, "12x3");
  EXPECT_EQ(dialog->txt[1]->text(), "123");
}

TEST_F(SizeDialog, CancelAndTheCloseBoxGiveTheStartSize) {
  Type(0, "800");
  Click(dialog->cmdCancel);
  EXPECT_EQ(Program().DialogAnswer, 0);
  EXPECT_EQ(Program().CanvasWidth, 1920);
  EXPECT_EQ(Program().CanvasHeight, 1200);

  Program().DialogAnswer = 1;
  Program().CanvasWidth = 5;
  frmSize again;
  again.Load();
  EXPECT_EQ(again.txt[0]->text(), "1920");  // a new showing starts from the design size
  again.show();
  again.close();  // the close box
  EXPECT_FALSE(again.IsLoaded());
  EXPECT_EQ(Program().DialogAnswer, 0);
  EXPECT_EQ(Program().CanvasWidth, 1920);
  EXPECT_EQ(Program().CanvasHeight, 1200);
}

TEST_F(SizeDialog, ScriptedAnswersAndTextCaptions) {
  Program().TextTable[66] = QString(" rESIZE picture").leftJustified(30);
  Program().TextTable[52] = QString("ok").leftJustified(30);
  Program().TextTable[9] = QString("CANCEL").leftJustified(30);
  frmSize captions;
  captions.Load();
  EXPECT_EQ(captions.lbl[0]->Caption(), "Resize picture");
  EXPECT_EQ(captions.cmdOK->Caption(), "Ok");
  EXPECT_EQ(captions.cmdCancel->Caption(), "Cancel");
  captions.Unload();

  dialogs::script::Reset();
  dialogs::script::Enable(true);
  dialogs::script::PushPress(0);
  EXPECT_EQ(shell::ShowSizeDialog(), 1);
  EXPECT_EQ(Program().CanvasWidth, 1920);
  dialogs::script::PushClose();
  EXPECT_EQ(shell::ShowSizeDialog(), 0);
  dialogs::script::Enable(false);
  dialogs::script::Reset();
}

// The step arrows of the two scroll bars read on their buttons: the dialog's light text
// colour is for its captions on the dark ground, not for the arrows.
TEST_F(SizeDialog, ScrollBarArrowsStandOutFromTheirButtons) {
  for (int i = 0; i < 2; ++i) {
    const QImage bar = dialog->fsb[i]->grab().toImage();
    ASSERT_FALSE(bar.isNull());
    const int h = bar.height();
    // Inside the left arrow's button, clear of the frame lines: the arrow and its ground.
    int lo = 255, hi = 0;
    for (int y = 3; y < h - 3; ++y)
      for (int x = 2; x < bar.width() / 3 - 2; ++x) {
        const int g = qGray(bar.pixel(x, y));
        lo = std::min(lo, g);
        hi = std::max(hi, g);
      }
    EXPECT_GE(hi - lo, 100) << "scroll bar " << i << ": arrow " << lo << " on button " << hi;
  }
}
