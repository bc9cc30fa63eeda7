// Files replaced together: all of them or none, old bytes kept exactly on every failure,
// and no temporary file left either way.
#include "platform/files/replacement_group.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <map>

#include "support/test_env.h"

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& p) {
  // Binary mode on both sides keeps the bytes comparable one to one.
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
void Write(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// Every entry of a folder with its bytes.
std::map<std::string, std::string> Contents(const fs::path& folder) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) out[e.path().filename().string()] = Read(e.path());
  return out;
}

mode_t Mode(const fs::path& p) {
  struct stat st {};
  ::stat(p.c_str(), &st);
  // Drops the file-type bits, leaving the permissions and the set-id and sticky bits.
  return st.st_mode & 07777;
}

// Three targets, the first two with old files; the group stages new bytes for all three.
struct Three {
  // Declared first because the three paths below are built from it.
  fs::path dir = qmtest::MakeTempDir("group");
  fs::path icon = dir / "Trip.jpg", qmr = dir / "Trip.qmr", idx = dir / "Trip.idx";
  Three() {
    Write(icon, "old icon");
    Write(qmr, "old container");
    ::chmod(qmr.c_str(), 0640);
  }
  void StageAll(files::ReplacementGroup& g) {
    const fs::path a = g.Stage(icon, ".jpg"), b = g.Stage(qmr), c = g.Stage(idx);
    ASSERT_FALSE(a.empty() || b.empty() || c.empty());
    // A temporary file beside its target is on the same file system, so it can be renamed into
    // place.
    EXPECT_EQ(a.parent_path(), dir);
    EXPECT_EQ(a.extension(), ".jpg") << "a writer that goes by the extension sees the target's";
    Write(a, "new icon");
    Write(b, "new container");
    Write(c, "new index");
  }
};

}  // namespace

TEST(ReplacementGroup, ACommitPutsEveryNewFileInPlaceAndKeepsThePermissions) {
  Three t;
  {
    // The inner scope ends the group before the folder is listed, so the comparison covers its
    // clean-up too.
    files::ReplacementGroup g;
    t.StageAll(g);
    ASSERT_TRUE(g.Commit());
  }
  EXPECT_EQ(Contents(t.dir), (std::map<std::string, std::string>{
                                 {"Trip.jpg", "new icon"}, {"Trip.qmr", "new container"}, {"Trip.idx", "new index"}}));
  EXPECT_EQ(Mode(t.qmr), 0640u);
  // umask can only be read by setting it, so it is put back at once. With a mask of 022 the new
  // file gets 0666 & ~022 = 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(Mode(t.idx), 0666u & ~mask) << "a new target gets the usual bits, not the temporary file's";
}

TEST(ReplacementGroup, AFailureBeforeOrBetweenTheReplacementsLeavesEveryOldFile) {
  // The hook refuses step 0, 1 or 2 in turn. With failing = 1 it is asked twice, and Commit must
  // stop there and undo what was already replaced.
  for (size_t failing = 0; failing < 3; ++failing) {
    SCOPED_TRACE(failing);
    Three t;
    const auto before = Contents(t.dir);
    // Lives outside the group's scope, since the hook writes to it and it is read after the group
    // is gone.
    std::vector<size_t> asked;
    {
      files::ReplacementGroup g([&](size_t step) {
        asked.push_back(step);
        return step != failing;
      });
      t.StageAll(g);
      EXPECT_FALSE(g.Commit());
      EXPECT_EQ(Contents(t.dir), before) << "nothing temporary is left once Commit returns";
    }
    EXPECT_EQ(asked.size(), failing + 1);
    EXPECT_EQ(Contents(t.dir), before);
    EXPECT_EQ(Mode(t.qmr), 0640u);
  }
}

TEST(ReplacementGroup, AGroupNeverCommittedOrWithATargetThatIsAFolderChangesNothing) {
  Three t;
  const auto before = Contents(t.dir);
  {
    // Staged but not committed: ending the group must remove the temporary files.
    files::ReplacementGroup g;
    t.StageAll(g);
  }
  EXPECT_EQ(Contents(t.dir), before);

  // A file cannot be renamed over a folder, so the third target fails and the other two must keep
  // their old bytes.
  fs::create_directory(t.idx);
  {
    files::ReplacementGroup g;
    t.StageAll(g);
    EXPECT_FALSE(g.Commit());
  }
  EXPECT_EQ(Read(t.icon), "old icon");
  EXPECT_TRUE(fs::is_directory(t.idx));
  // The two old files and the folder make three entries; a leftover temporary file would be a
  // fourth.
  EXPECT_EQ(std::distance(fs::directory_iterator(t.dir), fs::directory_iterator()), 3);

  files::ReplacementGroup g;
  EXPECT_TRUE(g.Stage(t.dir / "missing" / "x.qmr").empty()) << "a folder that does not exist takes no file";
}
