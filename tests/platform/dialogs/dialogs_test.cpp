/*
 * Checks the dialog wrappers in two ways: against a script that supplies answers and logs what was
 * shown, and against the real modal widgets. A scripted test queues its answers first, calls the
 * wrapper, then compares the result with the log and the counts of misses and pending answers.
 * Script state is shared by the whole program, so the fixture clears it around each test, and the
 * tests on real widgets switch it off themselves.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QAbstractButton>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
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
  // Leaves scripting off and the queue empty, so no answer can leak into a later test.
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
  // Nothing is queued, so each call gets the answer of a closed dialog: OK where that is the only
  // button, Cancel where there is one, and no value for files and colours. Four calls make four
  // misses.
  EXPECT_EQ(MsgBox("x", MsgBoxButtons::OK, MsgBoxIcon::Critical, "t"), vbOK);
  EXPECT_EQ(MsgBox("x", MsgBoxButtons::YesNoCancel, MsgBoxIcon::None, "t"), vbCancel);
  EXPECT_FALSE(GetSaveFileName({"Save As", "", "", "JPG", ""}).has_value());
  EXPECT_FALSE(ChooseColor(0).has_value());
  EXPECT_EQ(script::Misses(), 4);
}

TEST_F(Scripted, FileAndColourDialogs) {
  // The answers are used up in the order of the calls, whatever their kind: save, save, open,
  // colour.
  script::PushFile("/tmp/picture");
  script::PushFile("/tmp/picture.png");
  script::PushClose();
  script::PushColor(0x123456);
  const auto first = GetSaveFileName({"Save As", "old", "PNG (*.png)", "JPG", ""});
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->path, "/tmp/picture.png");  // the selected type decides, not the default
  EXPECT_EQ(first->typeExtension, "png");
  // An extension already typed stays, even against the default JPG.
  EXPECT_EQ(GetSaveFileName({"Save As", "", "", "JPG", ""}).value().path, "/tmp/picture.png");
  EXPECT_FALSE(GetOpenFileName({"Open", "", "", "", ""}).has_value());
  EXPECT_EQ(ChooseColor(0).value(), 0x123456u);
  EXPECT_EQ(script::Shown()[0].text, "old");
  EXPECT_EQ(script::Shown()[0].filter, "PNG (*.png)");
  // Zero shows that each queued answer was taken by a call.
  EXPECT_EQ(script::Pending(), 0u);
}

// A name typed without an extension takes the chosen type's; one typed with an extension
// keeps it; a type of several extensions (or of any) leaves the default.
TEST_F(Scripted, TheChosenTypeGivesAMissingExtension) {
  const QString filter = "JPG (*.jpg);;PNG (*.png);;Templates (*.qmr *.idx);;All Files (*)";
  // An empty `type` takes the first one of the filter, JPG. `extension` belongs to the chosen type
  // and not to the path, so "out2.bmp" under PNG keeps .bmp and still reports png. The dot in
  // "my.pictures" is part of a folder name and does not count as an extension.
  const struct {
    const char* typed;
    const char* type;
    const char* path;
    const char* extension;
  } cases[] = {
      {"/tmp/out2", "PNG", "/tmp/out2.png", "png"},
      {"/tmp/out2", "", "/tmp/out2.jpg", "jpg"},
      {"/tmp/out2", "PNG (*.png)", "/tmp/out2.png", "png"},
      {"/tmp/out2.bmp", "PNG", "/tmp/out2.bmp", "png"},
      {"/tmp/my.pictures/out2", "PNG", "/tmp/my.pictures/out2.png", "png"},
      {"/tmp/out2", "Templates", "/tmp/out2.jpg", ""},
      {"/tmp/out2", "All Files", "/tmp/out2.jpg", ""},
  };
  for (const auto& c : cases) {
    script::PushFile(c.typed, c.type);
    const auto chosen = GetSaveFileName({"Save As", "", filter, "JPG", ""});
    ASSERT_TRUE(chosen.has_value()) << c.typed << " " << c.type;
    EXPECT_EQ(chosen->path, c.path) << c.type;
    EXPECT_EQ(chosen->typeExtension, c.extension) << c.type;
  }
  // Without a default a type of several extensions returns the name as typed.
  script::PushFile("/tmp/Trip", "Templates");
  EXPECT_EQ(GetSaveFileName({"Save Template", "", filter, "", ""}).value().path, "/tmp/Trip");
  // A type the list does not hold cannot be chosen.
  script::PushFile("/tmp/out2", "TGA");
  EXPECT_FALSE(GetSaveFileName({"Save As", "", filter, "JPG", ""}).has_value());
}

TEST(TypeExtension, OnlyATypeOfOneExtensionNamesOne) {
  // The extension is read from the pattern in the brackets, so a bare "PNG" gives nothing, and
  // neither does a wildcard.
  EXPECT_EQ(TypeExtension("PNG (*.png)"), "png");
  EXPECT_EQ(TypeExtension("Bitmap (*.bmp)"), "bmp");
  EXPECT_EQ(TypeExtension("Template Files (*.qmr *.jpg *.idx)"), "");
  EXPECT_EQ(TypeExtension("All Files (*)"), "");
  EXPECT_EQ(TypeExtension("Any (*.*)"), "");
  EXPECT_EQ(TypeExtension("PNG"), "");
}

// The default button is the one Enter presses, on the real box.
TEST_F(Scripted, EnterPressesTheDefaultButton) {
  const struct {
    MsgBoxButtons buttons;
    int defaultAnswer;
    int answer;
  } cases[] = {
      {MsgBoxButtons::YesNo, vbNo, vbNo},
      {MsgBoxButtons::YesNo, vbYes, vbYes},
      {MsgBoxButtons::YesNo, 0, vbYes},  // none asked: the first button
      {MsgBoxButtons::YesNoCancel, vbCancel, vbCancel},
      {MsgBoxButtons::OK, vbNo, vbOK},  // not in the set: the first button
  };
  for (const auto& c : cases) {
    // The act receives the box itself, so Enter goes through its own default button and no answer
    // is prescribed.
    script::PushAct([](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); });
    EXPECT_EQ(MsgBox("Overwrite?", c.buttons, MsgBoxIcon::Question, "t", nullptr, c.defaultAnswer), c.answer)
        << c.defaultAnswer;
    // The log keeps the default as it was asked for, even when it is 0 or not among the buttons.
    EXPECT_EQ(script::Shown().back().defaultAnswer, c.defaultAnswer);
  }
}

// Without a script the real modal widgets run; a timer answers them as a user would.
TEST(RealModal, MessageBoxAnswersTheButtonPressed) {
  script::Enable(false);
  // MsgBox does not return until the box is answered, so the timer is set first; it fires once the
  // box runs its event loop.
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
    // Rejecting the dialog must come back as no value, although a default extension and a folder
    // were given.
    dlg->reject();
  });
  EXPECT_FALSE(GetSaveFileName({"Save As", "", "PNG (*.png)", "JPG", "/tmp"}).has_value());
}

TEST(RealModal, SaveDialogGivesANameWithoutExtensionTheChosenType) {
  script::Enable(false);
  QTemporaryDir folder;
  const QString typed = folder.filePath("out2");
  QTimer::singleShot(0, [typed] {
    auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->selectedNameFilter(), "JPG (*.jpg)");  // the first type is selected
    dlg->selectNameFilter("PNG (*.png)");
    emit dlg->filterSelected("PNG (*.png)");  // as the type list reports the user's choice
    dlg->selectFile(typed);
    // accept() is protected in QFileDialog but public in QDialog, hence the cast; the call is
    // virtual and still runs the file dialog's version.
    static_cast<QDialog*>(dlg)->accept();
  });
  // Both the first type and the default are JPG, so ".png" can only come from the type chosen in
  // the dialog.
  const auto chosen = GetSaveFileName({"Save As", "", "JPG (*.jpg);;PNG (*.png)", "JPG", folder.path()});
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(chosen->path, typed + ".png");
  EXPECT_EQ(chosen->typeExtension, "png");
}
