/*
 * Saves a finished byte buffer by writing a temporary file, flushing it, setting its mode and
 * renaming it over the target. Each step runs only if those before it succeeded, but the
 * descriptor is closed in any case.
 */
#include "codecs/writer_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/files/durable.h"

namespace codecs {
namespace {

std::string FolderOf(const std::string& filename) {
  const std::filesystem::path parent = std::filesystem::path(filename).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    // write may take only part of the buffer, so the loop moves on by what was accepted and
    // repeats a call a signal interrupted.
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool CanCreateFile(const std::string& filename) {
  if (filename.empty()) return false;
  struct stat st {};
  if (::stat(filename.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return false;
  return ::access(FolderOf(filename).c_str(), W_OK | X_OK) == 0;
}

bool WriteFileReplacing(const std::string& filename, const uint8_t* data, size_t size) {
  if (filename.empty()) return false;
  struct stat old {};
  const bool existed = ::stat(filename.c_str(), &old) == 0;
  if (existed && S_ISDIR(old.st_mode)) return false;

  // The temporary file shares the target's folder because rename cannot cross file systems.
  std::string temp = FolderOf(filename) + "/.qm-save-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  bool ok = WriteAll(fd, data, size);
  if (ok) ok = files::FlushDescriptor(fd);
  // mkstemp creates the file for its owner only, so the mode must be set before the rename.
  const mode_t mode = existed ? (old.st_mode & 07777) : files::NewFileMode();
  if (ok) ok = ::fchmod(fd, mode) == 0;
  if (::close(fd) != 0) ok = false;
  if (ok) ok = ::rename(temp.c_str(), filename.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // The save counts as done once the new name is on the disk as well.
  return files::FlushFolder(FolderOf(filename));
}

}  // namespace codecs
