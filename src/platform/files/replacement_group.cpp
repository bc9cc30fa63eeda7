/*
 * Swaps staged files into their targets by renames inside each target's own folder, keeping a way
 * back until the new names are flushed. Stage adds an entry, Commit flushes the new files and
 * calls PutInPlace, and a failure there goes through RollBack. The movedAside and placed flags of
 * each entry record how far its renames got, and the clean-up steps decide from them what may be
 * deleted.
 */
#include "platform/files/replacement_group.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <set>

#include "platform/files/durable.h"

namespace files {
namespace fs = std::filesystem;

namespace {

// A new empty file ".<name>.qm-XXXXXX<suffix>" in the folder of `target`.
fs::path Reserve(const fs::path& target, const std::string& suffix) {
  const fs::path folder = target.parent_path();
  // mkstemps needs the six X directly before the suffix, whose length it is told: "a/b.txt" with
  // ".old" starts from "a/.b.txt.qm-XXXXXX.old". Staying in the target's folder keeps the later
  // rename within one file system.
  std::string name =
      ((folder.empty() ? fs::path(".") : folder) / ("." + target.filename().string() + ".qm-XXXXXX")).string() + suffix;
  const int fd = ::mkstemps(name.data(), static_cast<int>(suffix.size()));
  if (fd < 0) return {};
  ::close(fd);
  return name;
}

}  // namespace

ReplacementGroup::ReplacementGroup(StepCheck check) : check_(std::move(check)) {}

ReplacementGroup::~ReplacementGroup() { RemoveTemporaries(); }

fs::path ReplacementGroup::Stage(const fs::path& target, const std::string& suffix) {
  Entry e;
  e.target = target;
  e.staged = Reserve(target, suffix);
  if (e.staged.empty()) return {};
  entries_.push_back(e);
  return entries_.back().staged;
}

bool ReplacementGroup::Commit() {
  // Everything new is complete on the disk before anything old goes.
  for (const Entry& e : entries_) {
    struct stat st {};
    const bool hadOld = ::stat(e.target.c_str(), &st) == 0;
    // mkstemps creates files that only the owner can read and write, so the mode has to be set in
    // both cases.
    const mode_t mode = hadOld ? (st.st_mode & 07777) : NewFileMode();
    if ((hadOld && !S_ISREG(st.st_mode)) || ::chmod(e.staged.c_str(), mode) != 0 || !FlushFile(e.staged)) {
      RemoveTemporaries();
      return false;
    }
  }
  if (!PutInPlace()) {
    RollBack();
    return false;
  }
  // The old files go only once the new names are on the disk.
  const auto folders = Folders();
  for (Entry& e : entries_)
    if (e.movedAside && ::unlink(e.aside.c_str()) == 0) e.movedAside = false;
  entries_.clear();
  Flush(folders);
  return true;
}

bool ReplacementGroup::PutInPlace() {
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (::access(e.target.c_str(), F_OK) == 0) {
      // Reserve leaves an empty file here that the rename replaces. If the rename fails,
      // movedAside stays false and the clean-up deletes only that empty file.
      e.aside = Reserve(e.target, ".old");
      if (e.aside.empty() || ::rename(e.target.c_str(), e.aside.c_str()) != 0) return false;
      e.movedAside = true;
    }
    if (check_ && !check_(i)) return false;
    if (::rename(e.staged.c_str(), e.target.c_str()) != 0) return false;
    e.placed = true;
  }
  for (const fs::path& f : Folders())
    if (!FlushFolder(f)) return false;
  return true;
}

void ReplacementGroup::RollBack() {
  const auto folders = Folders();
  // Newest first: should two entries share a target, the file moved aside first is restored last
  // and wins.
  for (auto e = entries_.rbegin(); e != entries_.rend(); ++e) {
    if (e->placed && !e->movedAside) ::unlink(e->target.c_str());  // there was no old file
    e->placed = false;
    // A restore that fails keeps the old file under its temporary name rather than lose it.
    if (e->movedAside && ::rename(e->aside.c_str(), e->target.c_str()) == 0) e->movedAside = false;
  }
  RemoveTemporaries();
  Flush(folders);
}

void ReplacementGroup::RemoveTemporaries() {
  for (Entry& e : entries_) {
    if (!e.staged.empty() && !e.placed) ::unlink(e.staged.c_str());
    if (!e.aside.empty() && !e.movedAside) ::unlink(e.aside.c_str());
  }
  entries_.clear();
}

std::set<fs::path> ReplacementGroup::Folders() const {
  std::set<fs::path> folders;
  for (const Entry& e : entries_) folders.insert(e.target.parent_path());
  return folders;
}

void ReplacementGroup::Flush(const std::set<fs::path>& folders) {
  for (const fs::path& f : folders) FlushFolder(f);
}

}  // namespace files
