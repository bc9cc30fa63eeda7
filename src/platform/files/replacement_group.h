#pragma once
// Files that replace their targets all together or not at all, such as the three files of
// a user template. Each new file is written under a temporary name in its target's folder;
// Commit flushes them all, then puts each in its target's place while the old file waits
// aside under a temporary name, and only when every one is in place are the old ones
// dropped. A failure at any step puts every old file back, and nothing temporary is left.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace files {

class ReplacementGroup {
 public:
  // Asked just before the new file of entry `step` (0, 1, ... in the order staged) takes
  // its target's place; false makes that replacement fail. The program passes none; tests
  // use it to fail between two replacements.
  using StepCheck = std::function<bool(size_t step)>;

  explicit ReplacementGroup(StepCheck check = {});
  ReplacementGroup(const ReplacementGroup&) = delete;
  ReplacementGroup& operator=(const ReplacementGroup&) = delete;
  // Removes every temporary file of the group still present (an uncommitted group changes
  // no target).
  ~ReplacementGroup();

  // A new empty file beside `target` whose name ends in `suffix` (a writer that goes by
  // the extension then sees the target's); the new content is written there, in place of
  // it or into it. An empty path when the folder takes no new file.
  std::filesystem::path Stage(const std::filesystem::path& target, const std::string& suffix = {});

  // Flushes every staged file and gives it its target's permission bits (a new target the
  // usual ones), then lets each replace its target and flushes the folders. True when all
  // are in place; false leaves every target as it was (an absent one absent).
  bool Commit();

 private:
  struct Entry {
    std::filesystem::path target, staged, aside;
    bool movedAside = false, placed = false;
  };
  bool PutInPlace();
  void RollBack();
  void RemoveTemporaries();
  std::set<std::filesystem::path> Folders() const;
  static void Flush(const std::set<std::filesystem::path>& folders);
  StepCheck check_;
  std::vector<Entry> entries_;
};

}  // namespace files
