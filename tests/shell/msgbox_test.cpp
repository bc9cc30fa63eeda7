/*
 * Drives the message box through the shared Program() state: the message, button set and icon are
 * put there before the box loads, and the place of the pressed button comes back in DialogAnswer.
 * The fixture fills the phrase table and turns scripted answers off, so tests click real widgets
 * unless they enable the script themselves. The cases run from captions and answers through texts,
 * icons and placement to the modal loop and to pictures that replace the captions.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "common/program_state.h"
#include "platform/dialogs/script.h"
#include "platform/toolkit/screen.h"
#include "shell/frm_msgbox.h"

using common::Program;
using shell::frmMsgbox;

namespace {
// English phrases the box reads, as the translation table holds them (30-character fields).
void SetPhrases(int base) {
  // The reset comes first, so a test must set its own Program() values after calling this.
  common::ResetProgram();
  const std::pair<int, const char*> phrases[] = {
      {73, "Select an object first"}, {49, "Shapes"}, {72, "Save the picture first"}, {1, "This object has no text"},
      {86, "Yes"}, {50, "No"}, {9, "Cancel"}, {52, "OK"}, {41, "Maximum"}, {71, "Save"}, {80, "Transparent"},
      {95, "Mark a template picture first"}, {92, "The partner file is missing"}, {66, "Resize"}};
  for (auto& e : Program().TextTable) e = QString(30, ' ');
  // The leading blank and the padding make the box trim what it reads. Phrase 73 lands in entry 73
  // with base 0 and in entry 275 with base 202.
  for (const auto& [n, text] : phrases) Program().TextTable[base + n] = QString(" %1").arg(text).leftJustified(30).left(30);
  Program().LanguageOffset = QString::number(base);
}

class MessageBox : public ::testing::Test {
 protected:
  void SetUp() override {
    SetPhrases(0);
    // Drops answers left over from an earlier test, so none can stand in for a real click.
    dialogs::script::Reset();
    dialogs::script::Enable(false);
  }
  void TearDown() override { common::ResetProgram(); }

  // Loads the box for a message as the caller would, without waiting for an answer.
  std::unique_ptr<frmMsgbox> Open(int id, int buttons, int icon) {
    // The box takes no message arguments, so these values must be in place before it is built and
    // loaded.
    Program().MsgId = id;
    Program().MsgButtons = buttons;
    Program().MsgIcon = icon;
    auto box = std::make_unique<frmMsgbox>();
    box->Load();
    box->show();
    return box;
  }
};

// Expected state of the three buttons. Places fill from the right, so a single button is cmd[2],
// and a hidden button has an empty caption.
struct Visible {
  bool b0, b1, b2;
  const char *c0, *c1, *c2;
};
}  // namespace

TEST_F(MessageBox, ButtonSetsShowTheirCaptions) {
  const Visible sets[] = {
      {false, false, true, "", "", "OK"},          {false, true, true, "", "OK", "Cancel"},
      {false, true, true, "", "Yes", "No"},        {true, true, true, "Yes", "No", "Cancel"},
      {true, true, true, "Abort", "Retry", "Ignore"}, {false, true, true, "", "Retry", "Cancel"},
      {true, true, true, "", "", ""},  // outside 0..5: three blank buttons
  };
  for (int set = 0; set < 7; ++set) {
    auto box = Open(0, set, 1);
    const Visible& v = sets[set];
    // isVisibleTo asks for the button's own state within the box, whether or not the window itself
    // is on screen.
    EXPECT_EQ(box->cmd[0]->isVisibleTo(box.get()), v.b0) << set;
    EXPECT_EQ(box->cmd[1]->isVisibleTo(box.get()), v.b1) << set;
    EXPECT_EQ(box->cmd[2]->isVisibleTo(box.get()), v.b2) << set;
    EXPECT_EQ(box->cmd[0]->Caption(), v.c0) << set;
    EXPECT_EQ(box->cmd[1]->Caption(), v.c1) << set;
    EXPECT_EQ(box->cmd[2]->Caption(), v.c2) << set;
    box->Unload();
  }
}

TEST_F(MessageBox, EachVisibleButtonAnswersItsPlace) {
  for (int set = 0; set <= 5; ++set) {
    for (int b = 0; b < 3; ++b) {
      auto box = Open(4, set, 3);
      // Set 0, for example, shows only cmd[2], so places 0 and 1 have nothing to click.
      if (!box->cmd[b]->isVisibleTo(box.get())) {
        box->Unload();
        continue;
      }
      // No button answers -1, so a click that stored nothing cannot pass on an older value.
      Program().DialogAnswer = -1;
      QTest::mouseClick(box->cmd[b], Qt::LeftButton);
      EXPECT_FALSE(box->IsLoaded()) << set << " " << b;
      // The answer is the place, not the meaning: OK gives 2 in set 0 but 1 in set 1.
      EXPECT_EQ(Program().DialogAnswer, b) << set << " " << b;
    }
  }
}

TEST_F(MessageBox, CloseBoxAnswersTwoEvenAfterAnEarlierButton) {
  auto first = Open(4, 3, 3);
  QTest::mouseClick(first->cmd[0], Qt::LeftButton);
  EXPECT_EQ(Program().DialogAnswer, 0);
  // Program() still holds the first box's 0 here, and closing must replace it with 2.
  auto second = Open(4, 3, 3);
  second->close();
  EXPECT_EQ(Program().DialogAnswer, 2);
}

TEST_F(MessageBox, EnterAndEscPressTheRightButton) {
  // Set 3 is Yes, No, Cancel, and both keys must end it with 2, the place of Cancel.
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    auto box = Open(3, 3, 3);
    Program().DialogAnswer = -1;
    QTest::keyClick(box.get(), key);
    EXPECT_FALSE(box->IsLoaded());
    EXPECT_EQ(Program().DialogAnswer, 2);
  }
}

TEST_F(MessageBox, TextsAreBuiltFromThePhrases) {
  // Message 3 joins phrase 49, five dots, phrase 72 and a question mark; message 4 is phrase 72
  // alone.
  EXPECT_EQ(frmMsgbox::MessageText(3), "Shapes.....Save the picture first?");
  EXPECT_EQ(frmMsgbox::MessageText(11), "Save Transparent?");
  EXPECT_EQ(frmMsgbox::MessageText(4), "Save the picture first");
  EXPECT_EQ(frmMsgbox::MessageText(14), "");
  auto box = Open(0, 0, 1);
  EXPECT_EQ(box->Label1->Caption(), "Select an object first");
  EXPECT_TRUE(box->Label1->isVisibleTo(box.get()));
  EXPECT_EQ(box->windowTitle(), "Quillmoor");
  box->Unload();
  SetPhrases(202);  // language 2: message 0 is entry 275
  auto other = Open(0, 0, 1);
  EXPECT_EQ(other->Label1->Caption(), "Select an object first");
  // The caption is trimmed, but the table entry must keep its 30 characters.
  EXPECT_EQ(Program().TextTable[275].size(), 30);
  auto unknown = Open(20, 0, 1);
  EXPECT_EQ(unknown->Label1->Caption(), "");
}

TEST_F(MessageBox, IconsAndBeep) {
  for (int icon = 0; icon <= 3; ++icon) {
    auto box = Open(0, 0, icon);
    // img[0] shows the chosen icon and the pictures follow it: icon 0 comes from img[1], icon 3
    // from img[4].
    EXPECT_EQ(box->img[0]->Picture().toImage(), box->img[icon + 1]->Picture().toImage()) << icon;
  }
  // The counter runs on across boxes, so only the difference from this point counts.
  const int beeps = toolkit::BeepCount();
  auto none = Open(0, 0, 5);
  EXPECT_FALSE(none->img[0]->HasPicture());
  EXPECT_EQ(toolkit::BeepCount(), beeps + 1);
}

TEST_F(MessageBox, CentredOnTheWholeScreen) {
  auto box = Open(0, 0, 1);
  const QRect outer = box->frameGeometry();
  // Half of 1920 x 1080, with nothing taken off for a task bar. The tolerance covers the rounding
  // of even sizes.
  EXPECT_NEAR(outer.center().x(), 960, 2);
  EXPECT_NEAR(outer.center().y(), 540, 1);
}

TEST_F(MessageBox, ShownModallyThroughTheRealLoop) {
  // The timer fires only once ShowMessage runs its event loop, when the box is already the active
  // modal widget.
  QTimer::singleShot(0, [] {
    auto* box = dynamic_cast<frmMsgbox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box->cmd[1], Qt::LeftButton);
  });
  EXPECT_EQ(shell::ShowMessage(4, 3, 3), 1);
  EXPECT_EQ(Program().MsgId, 4);
}

TEST_F(MessageBox, ScriptedAnswers) {
  dialogs::script::Enable(true);
  dialogs::script::PushPress(0);
  EXPECT_EQ(shell::ShowMessage(4, 3, 3), 0);
  dialogs::script::PushClose();
  EXPECT_EQ(shell::ShowMessage(4, 3, 3), 2);
  // The empty queue counts as a miss, yet the box is still recorded, so Shown() holds three
  // entries.
  EXPECT_EQ(shell::ShowMessage(4, 3, 3), 2);  // no answer queued: closed
  EXPECT_EQ(dialogs::script::Misses(), 1);
  ASSERT_EQ(dialogs::script::Shown().size(), 3u);
  EXPECT_EQ(dialogs::script::Shown()[0].kind, "shell::frmMsgbox");
  // TearDown resets only the program state, so the script is switched off here.
  dialogs::script::Enable(false);
  dialogs::script::Reset();
}

TEST_F(MessageBox, PictureLanguageShowsCaptionPictures) {
  QWidget holder;
  toolkit::ControlArray<toolkit::ImageBox> pics;
  // The pictures are found by their English names, wherever the language lists them.
  const std::pair<int, int> placeAndPhrase[] = {{10, 9}, {56, 49}, {58, 50}, {61, 52}, {84, 72}, {86, 71}, {90, 80}, {106, 86}};
  for (const auto& [i, phrase] : placeAndPhrase) {
    // The grey level equals the index, so one pixel identifies a picture. Place 84 is wider so
    // that centring is tested with two widths.
    QPixmap p(i == 84 ? 200 : 100, 15);
    p.fill(QColor(i, i, i));
    pics.Load(i, new toolkit::ImageBox(&holder))->SetPicture(p);
    // The lookup key is the English phrase, trimmed and in lower case: place 56 is named "shapes"
    // after phrase 49.
    Program().LangPicNames[i] = Program().TextTable[phrase].trimmed().toLower();
  }
  Program().PictureLanguage = "0";
  Program().MsgId = 10;  // no picture of its own: only the icon and the button
  Program().MsgButtons = 0;
  Program().MsgIcon = 1;
  frmMsgbox box(&pics);
  box.Load();
  EXPECT_FALSE(box.Label1->isVisibleTo(&box));
  EXPECT_FALSE(box.ImgLang->isVisibleTo(&box));
  EXPECT_FALSE(box.ImgLangHeader->isVisibleTo(&box));
  EXPECT_EQ(box.cmd[2]->Caption(), "");
  EXPECT_FALSE(box.cmd[2]->icon().isNull());
  EXPECT_TRUE(box.img[0]->HasPicture());
  box.Unload();

  Program().MsgId = 3;  // header 56, body 84
  Program().MsgButtons = 3;
  frmMsgbox two(&pics);
  two.Load();
  EXPECT_TRUE(two.ImgLang->isVisibleTo(&two));
  EXPECT_TRUE(two.ImgLangHeader->isVisibleTo(&two));
  EXPECT_EQ(two.ImgLang->Picture().toImage(), pics[84]->Picture().toImage());
  // The picture is centred in what lies right of the first 80 pixels. In a box 480 wide, a
  // 200-pixel picture would start at 100 + 80 = 180.
  EXPECT_EQ(two.ImgLang->x(), (two.width() - 80 - 200) / 2 + 80);
  EXPECT_EQ(two.ImgLangHeader->x(), (two.width() - 80 - 100) / 2 + 80);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(two.cmd[i]->Caption(), "") << i;
  // Place 0 of set 3 is Yes, phrase 86, whose picture is at index 106.
  EXPECT_EQ(two.cmd[0]->icon().pixmap(100, 15).toImage().pixel(1, 1), QColor(106, 106, 106).rgb());
  two.Unload();

  // The transparency question on Save asks about the background, not "save first?".
  Program().MsgId = 11;
  frmMsgbox three(&pics);
  three.Load();
  EXPECT_EQ(three.ImgLangHeader->Picture().toImage(), pics[86]->Picture().toImage());
  EXPECT_EQ(three.ImgLang->Picture().toImage(), pics[90]->Picture().toImage());
  three.Unload();
}
