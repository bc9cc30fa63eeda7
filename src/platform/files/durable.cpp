#include "platform/files/durable.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace files {

bool FlushDescriptor(int fd) {
  int r;
  do r = ::fsync(fd);
  while (r != 0 && errno == EINTR);
  return r == 0;
}

namespace {
bool FlushOpened(const std::filesystem::path& path, int flags, bool folder) {
  const int fd = ::open(path.empty() ? "." : path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return false;
  // A file system that keeps no folder entries of its own to flush says EINVAL.
  const bool flushed = FlushDescriptor(fd) || (folder && errno == EINVAL);
  return ::close(fd) == 0 && flushed;
}
}  // namespace

bool FlushFile(const std::filesystem::path& path) { return FlushOpened(path, O_RDONLY, false); }

bool FlushFolder(const std::filesystem::path& folder) { return FlushOpened(folder, O_RDONLY | O_DIRECTORY, true); }

mode_t NewFileMode() {
  // The umask can only be read by setting it; the program has one thread, so putting it
  // straight back is safe.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace files
