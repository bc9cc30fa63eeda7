#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>

#include "platform/dialogs/common_dialogs.h"
#include "platform/dialogs/script.h"

using namespace dialogs;

class Scripted : public ::testing::Test {
 protected:
  void SetUp() override {
    script::Reset();
    script::Enable(true);
  }
  void TearDown() override {
    script::Enable(false);
    script::Reset();
  }
};

TEST_F(Scripted, MessageBoxTakesTheQueuedAnswerAndRecordsWhatItShowed) {
  script::PushPress(vbYes);
  EXPECT_EQ(MsgBox("Save?", MsgBoxButtons::YesNoCancel, MsgBoxIcon::Question, "Quillmoor"), vbYes);
  ASSERT_EQ(script::Shown().size(), 1u);
  EXPECT_EQ(script::Shown()[0].kind, "message");
  EXPECT_EQ(script::Shown()[0].title, "Quillmoor");
  EXPECT_EQ(script::Shown()[0].text, "Save?");
  EXPECT_EQ(script::Shown()[0].icon, static_cast<int>(MsgBoxIcon::Question));
  EXPECT_EQ(script::Misses(), 0);
}

TEST_F(Scripted, AnUnexpectedDialogAnswersAsClosedAndIsCounted) {
  EXPECT_EQ(MsgBox("x", MsgBoxButtons::OK, MsgBoxIcon::Critical, "t"), vbOK);
  EXPECT_EQ(MsgBox("x", MsgBoxButtons::YesNoCancel, MsgBoxIcon::None, "t"), vbCancel);
  EXPECT_FALSE(GetSaveFileName({"Save As", "", "", "JPG", ""}).has_value());
  EXPECT_FALSE(ChooseColor(0).has_value());
  EXPECT_EQ(script::Misses(), 4);
}

TEST_F(Scripted, FileAndColourDialogs) {
  script::PushFile("/tmp/picture");
  script::PushFile("/tmp/picture.png");
  script::PushClose();
  script::PushColor(0x123456);
  EXPECT_EQ(GetSaveFileName({"Save As", "old", "PNG (*.png)", "JPG", ""}).value(), "/tmp/picture.jpg");
  EXPECT_EQ(GetSaveFileName({"Save As", "", "", "JPG", ""}).value(), "/tmp/picture.png");
  EXPECT_FALSE(GetOpenFileName({"Open", "", "", "", ""}).has_value());
  EXPECT_EQ(ChooseColor(0).value(), 0x123456u);
  EXPECT_EQ(script::Shown()[0].text, "old");
  EXPECT_EQ(script::Shown()[0].filter, "PNG (*.png)");
  EXPECT_EQ(script::Pending(), 0u);
}

// Without a script the real modal widgets run; a timer answers them as a user would.
TEST(RealModal, MessageBoxAnswersTheButtonPressed) {
  script::Enable(false);
  QTimer::singleShot(0, [] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), "Application manifest file missing");
    box->button(QMessageBox::No)->click();
  });
  EXPECT_EQ(MsgBox("text", MsgBoxButtons::YesNoCancel, MsgBoxIcon::Information, "Application manifest file missing"),
            vbNo);
}

TEST(RealModal, SaveDialogCancelled) {
  script::Enable(false);
  QTimer::singleShot(0, [] {
    auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->windowTitle(), "Save As");
    dlg->reject();
  });
  EXPECT_FALSE(GetSaveFileName({"Save As", "", "PNG (*.png)", "JPG", "/tmp"}).has_value());
}
