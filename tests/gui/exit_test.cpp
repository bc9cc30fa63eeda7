// Closing the window: the exit question, the save road and the clean-up; a second copy;
// a drawing layer that does not start.
#include <QProcess>
#include <QThread>

#include "gui/window_fixture.h"
#include "shell/instance_lock.h"
#include "shell/run.h"

using common::Program;
using dialogs::script::PushClose;
using dialogs::script::PushFile;
using dialogs::script::PushPress;
using qmtest::WindowTest;

namespace {
int MessagesShown(const char* kind = "shell::frmMsgbox") {
  int n = 0;
  for (const auto& s : dialogs::script::Shown()) n += s.kind == kind;
  return n;
}
}  // namespace

class ExitTest : public WindowTest {
 protected:
  shell::frmQMRMain& StartEdited() {
    auto& w = Start();
    dialogs::script::Reset();
    Touch(home / "TempFiles" / "work.png");
    Touch(home / "TempUserT" / "sMaster a.Dat");
    Program().NothingToSave = false;  // the user changed the picture
    return w;
  }
  bool Scratch() { return std::filesystem::exists(home / "TempFiles") && std::filesystem::exists(home / "TempUserT"); }
};

TEST_F(ExitTest, NothingToSaveClosesWithoutAQuestion) {
  auto& w = Start();
  Touch(home / "TempFiles" / "work.png");
  dialogs::script::Reset();
  const int sessions = gdiplus::OpenSessions();
  EXPECT_TRUE(w.close());
  EXPECT_TRUE(dialogs::script::Shown().empty());
  EXPECT_FALSE(std::filesystem::exists(home / "TempFiles"));
  EXPECT_EQ(gdiplus::OpenSessions(), sessions - 1);
}

TEST_F(ExitTest, CancelKeepsTheWindowAndItsFiles) {
  auto& w = StartEdited();
  PushClose();  // the message box's close box answers Cancel as well
  EXPECT_FALSE(w.close());
  EXPECT_TRUE(w.IsLoaded());
  EXPECT_TRUE(Scratch());
  ASSERT_EQ(MessagesShown(), 1);
  EXPECT_EQ(Program().MsgId, 4);
  EXPECT_EQ(Program().MsgButtons, 3);
  EXPECT_EQ(Program().MsgIcon, 3);
  PushPress(2);
  EXPECT_FALSE(w.close());
  EXPECT_TRUE(Scratch());
}

TEST_F(ExitTest, NoClosesAndCleansUp) {
  auto& w = StartEdited();
  const int sessions = gdiplus::OpenSessions();
  PushPress(1);
  EXPECT_TRUE(w.close());
  EXPECT_FALSE(std::filesystem::exists(home / "TempFiles"));
  EXPECT_FALSE(std::filesystem::exists(home / "TempUserT"));
  EXPECT_EQ(gdiplus::OpenSessions(), sessions - 1);
  EXPECT_EQ(dialogs::script::Misses(), 0);
}

TEST_F(ExitTest, YesThenACancelledSaveAsksAgain) {
  auto& w = StartEdited();
  PushPress(0);  // save first: Yes
  PushPress(1);  // make the background transparent? No
  PushClose();   // Save As cancelled
  PushPress(0);  // asked again: Yes
  PushPress(1);  // transparent? No
  PushClose();   // Save As cancelled again
  PushPress(1);  // asked again: No
  EXPECT_TRUE(w.close());
  EXPECT_EQ(dialogs::script::Pending(), 0u);
  EXPECT_EQ(dialogs::script::Misses(), 0);
  int saveDialogs = 0;
  for (const auto& s : dialogs::script::Shown()) saveDialogs += s.kind == "save" && s.title == "Save As";
  EXPECT_EQ(saveDialogs, 2);
  EXPECT_EQ(MessagesShown(), 5);
  EXPECT_FALSE(std::filesystem::exists(home / "TempFiles"));
}

TEST_F(ExitTest, YesThenTheSaveCommandsOwnQuestionCancelledAsksAgain) {
  auto& w = StartEdited();
  PushPress(0);  // save first: Yes
  PushPress(2);  // transparent background? Cancel: the Save command ends, nothing saved
  PushPress(2);  // asked again: Cancel
  EXPECT_FALSE(w.close());
  EXPECT_TRUE(w.IsLoaded());
  EXPECT_EQ(MessagesShown(), 3);
  EXPECT_EQ(MessagesShown("save"), 0);
  EXPECT_FALSE(Program().NothingToSave);
  EXPECT_TRUE(Scratch());
}

TEST_F(ExitTest, YesAndSavedClosesAndLeavesTheScratchFolders) {
  auto& w = StartEdited();
  const auto target = qmtest::MakeTempDir("saved") / "picture.png";
  PushPress(0);  // Yes
  PushPress(1);  // not transparent
  PushFile(QString::fromStdString(target.string()));
  EXPECT_TRUE(w.close());
  EXPECT_TRUE(std::filesystem::exists(target));
  EXPECT_TRUE(Program().NothingToSave);
  EXPECT_EQ(Program().LastSaveName, "picture.png");
  EXPECT_EQ(Program().SavedFilePath, QString::fromStdString(target.string()));
  EXPECT_TRUE(Scratch());  // the next start deletes them
  EXPECT_FALSE(std::filesystem::exists(home / "TempFiles" / "picsavezero.BMP"));  // the worker took it
  QImage saved(QString::fromStdString(target.string()));
  EXPECT_EQ(saved.size(), QSize(1920, 1200));
  EXPECT_EQ(saved.pixel(7, 7) & 0xFFFFFF, 0xFFFFAEu);
}

// The one-copy lock belongs to the process: with the program folder held by a running copy,
// the program returns at once, before it creates its application or any window.
TEST_F(ExitTest, SecondCopyClosesAtOnceAndLeavesTheFirstCopysFiles) {
  Touch(home / "TempFiles" / "first.png");
  Touch(home / "TempUserT" / "first.Dat");
  const shell::InstanceLock firstCopy(files::AppPath());
  ASSERT_TRUE(firstCopy.Acquired());
  char name[] = "Quillmoor";
  char* argv[] = {name, nullptr};
  EXPECT_EQ(shell::RunQuillmoor(1, argv), 0);
  EXPECT_TRUE(dialogs::script::Shown().empty());
  EXPECT_TRUE(std::filesystem::exists(home / "TempFiles" / "first.png"));
  EXPECT_TRUE(std::filesystem::exists(home / "TempUserT" / "first.Dat"));
}

TEST_F(ExitTest, SecondCopyAsItsOwnProcess) {
  const shell::InstanceLock firstCopy(files::AppPath());  // this test's program is the first copy
  Start();
  Touch(home / "TempFiles" / "first.png");
  QProcess copy;
  copy.start(QM_PROGRAM, {});
  ASSERT_TRUE(copy.waitForFinished(20000));
  EXPECT_EQ(copy.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(copy.exitCode(), 0);
  EXPECT_TRUE(std::filesystem::exists(home / "TempFiles" / "first.png"));
}

// The same folder reached by another name (a link to it, a "." in the path) is the same
// program folder: the second copy must not start and delete the first copy's scratch files.
TEST_F(ExitTest, SecondCopyThroughAnotherNameOfTheFolder) {
  const shell::InstanceLock firstCopy(files::AppPath());
  ASSERT_TRUE(firstCopy.Acquired());
  Touch(home / "TempFiles" / "first.png");
  const auto link = home.parent_path() / (home.filename().string() + " link");
  std::filesystem::remove(link);
  std::filesystem::create_directory_symlink(home, link);
  const QString linked = QString::fromStdString(link.string());
  const QString dotted = QString::fromStdString((home.parent_path() / "." / home.filename()).string());
  for (const QString& other : {linked, dotted}) {
    QProcess copy;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUILLMOOR_HOME", other);
    copy.setProcessEnvironment(env);
    copy.start(QM_PROGRAM, {});
    const bool closed = copy.waitForFinished(10000);
    if (!closed) {
      copy.kill();
      copy.waitForFinished();
    }
    EXPECT_TRUE(closed) << "the copy started through " << other.toStdString() << " went on starting";
    EXPECT_TRUE(std::filesystem::exists(home / "TempFiles" / "first.png")) << other.toStdString();
    Touch(home / "TempFiles" / "first.png");
  }
  std::filesystem::remove(link);
}

// The first copy is held by its first-start message (no manifest yet): a second copy
// started meanwhile closes at once and leaves the first copy's scratch files alone.
TEST_F(ExitTest, SecondCopyWhileTheFirstShowsItsFirstStartMessage) {
  std::filesystem::remove(home / "Quillmoor.exe.Manifest");
  Touch(home / "TempFiles" / "first.png");
  Touch(home / "TempUserT" / "first.Dat");
  QProcess first;
  first.start(QM_PROGRAM, {});
  ASSERT_TRUE(first.waitForStarted(20000));
  // The manifest is written just before the message box opens.
  for (int i = 0; i < 400 && !std::filesystem::exists(home / "Quillmoor.exe.Manifest"); ++i) QThread::msleep(50);
  ASSERT_TRUE(std::filesystem::exists(home / "Quillmoor.exe.Manifest"));
  EXPECT_EQ(first.state(), QProcess::Running);

  QProcess second;
  second.start(QM_PROGRAM, {});
  const bool closed = second.waitForFinished(10000);
  if (!closed) {
    second.kill();
    second.waitForFinished();
  }
  first.kill();
  first.waitForFinished();
  EXPECT_TRUE(closed) << "the second copy went on starting";
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_TRUE(std::filesystem::exists(home / "TempFiles" / "first.png"));
  EXPECT_TRUE(std::filesystem::exists(home / "TempUserT" / "first.Dat"));
  EXPECT_EQ(GetSetting("Base", "QMR Is Here"), "<absent>") << "the second copy chose no language";
}

TEST_F(ExitTest, DrawingLayerThatDoesNotStart) {
  Touch(home / "TempFiles" / "kept.png");
  gdiplus::SetStartupFailure(true);
  auto& w = Start();
  gdiplus::SetStartupFailure(false);
  EXPECT_TRUE(w.ClosedDuringLoad());
  EXPECT_FALSE(w.IsLoaded());
  ASSERT_EQ(dialogs::script::Shown().size(), 1u);
  EXPECT_EQ(dialogs::script::Shown()[0].text, "Error loading GDI+!");
  EXPECT_EQ(dialogs::script::Shown()[0].title, "Quillmoor");
  EXPECT_EQ(dialogs::script::Shown()[0].icon, static_cast<int>(dialogs::MsgBoxIcon::Critical));
  EXPECT_TRUE(std::filesystem::exists(home / "TempFiles" / "kept.png"));
  EXPECT_EQ(w.cmbBorderwidth->ListCount(), 0);  // nothing of the initialisation ran
}
