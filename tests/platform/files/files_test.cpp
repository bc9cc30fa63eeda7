/*
 * Checks the program folder and path joining, then the basic file operations on real temporary
 * folders. Deleting counts as successful when the target is gone afterwards, even if it never
 * existed, and fails when something had to stay.
 */
#include "platform/files/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "support/test_env.h"

namespace {
QString Q(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }
// The stream is a temporary, so the file is written and closed when the statement ends.
void Touch(const std::filesystem::path& p, const char* text = "x") { std::ofstream(p) << text; }
}  // namespace

TEST(AppPath, IsQuillmoorHomeWhenSet) {
  EXPECT_EQ(files::AppPath(), Q(qmtest::ProgramFolder()));
  EXPECT_EQ(files::AppPathJoin("\\TempFiles"), Q(qmtest::ProgramFolder() / "TempFiles"));
  EXPECT_EQ(files::AppPathJoin("\\ShapeData\\Language Trans.txt"),
            Q(qmtest::ProgramFolder() / "ShapeData" / "Language Trans.txt"));
  // Backslashes become slashes, and the doubled separator at the joint becomes one.
  EXPECT_EQ(files::JoinPath("/a/", "\\b\\c"), "/a/b/c");
  EXPECT_EQ(files::JoinPath("/a", ""), "/a");
}

TEST(AppPath, FallsBackToTheExecutablesFolder) {
  // Put back at the end, because other tests read the same variable; unset and empty must both
  // fall back.
  const QByteArray saved = qgetenv("QUILLMOOR_HOME");
  qunsetenv("QUILLMOOR_HOME");
  EXPECT_EQ(files::AppPath(), files::ExeFolder());
  EXPECT_EQ(files::ExeName(), "platform_files_tests");
  qputenv("QUILLMOOR_HOME", "");
  EXPECT_EQ(files::AppPath(), files::ExeFolder());
  qputenv("QUILLMOOR_HOME", saved);
}

TEST(Files, ExistenceCreationCopyDeletion) {
  const auto dir = qmtest::MakeTempDir("files");
  EXPECT_TRUE(files::FolderExists(Q(dir)));
  EXPECT_FALSE(files::FileExists(Q(dir)));
  EXPECT_FALSE(files::FileExists(""));
  EXPECT_TRUE(files::CreateFolder(Q(dir / "a" / "b")));
  Touch(dir / "a" / "b" / "f.txt", "hello");
  EXPECT_TRUE(files::FileExists(Q(dir / "a" / "b" / "f.txt")));
  EXPECT_TRUE(files::CopyFile(Q(dir / "a" / "b" / "f.txt"), Q(dir / "g.txt")));
  // The last argument forbids overwriting, and g.txt exists from the copy before.
  EXPECT_FALSE(files::CopyFile(Q(dir / "a" / "b" / "f.txt"), Q(dir / "g.txt"), false));
  EXPECT_FALSE(files::CopyFile(Q(dir / "missing"), Q(dir / "h.txt")));
  EXPECT_TRUE(files::DeleteFile(Q(dir / "g.txt")));
  EXPECT_TRUE(files::DeleteFile(Q(dir / "g.txt")));  // already gone
  EXPECT_TRUE(files::DeleteFolder(Q(dir / "a")));
  EXPECT_FALSE(files::FolderExists(Q(dir / "a")));
  EXPECT_TRUE(files::DeleteFolder(Q(dir / "never")));
}

TEST(Files, FolderThatCannotGoEntirelyKeepsWhatIsLeft) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the super-user";
  const auto dir = qmtest::MakeTempDir("locked");
  std::filesystem::create_directories(dir / "TempFiles" / "locked");
  Touch(dir / "TempFiles" / "free.png");
  Touch(dir / "TempFiles" / "locked" / "kept.png");
  // Without write permission on the folder its entries cannot be removed, so kept.png must survive
  // while free.png goes.
  chmod((dir / "TempFiles" / "locked").c_str(), 0555);
  EXPECT_FALSE(files::DeleteFolder(Q(dir / "TempFiles")));
  EXPECT_TRUE(files::FolderExists(Q(dir / "TempFiles")));
  EXPECT_FALSE(files::FileExists(Q(dir / "TempFiles" / "free.png")));
  EXPECT_TRUE(files::FileExists(Q(dir / "TempFiles" / "locked" / "kept.png")));
  // Makes the folder removable again.
  chmod((dir / "TempFiles" / "locked").c_str(), 0755);
}
