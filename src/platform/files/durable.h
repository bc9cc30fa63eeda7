#pragma once
// Making a finished write last: a file's bytes and a folder's entries (a new name, a rename)
// flushed to the disk before a save is reported as done. Plain paths, no Qt.
#include <sys/types.h>

#include <filesystem>

namespace files {

// Flushes the bytes of an open file descriptor; false on failure.
bool FlushDescriptor(int fd);
// Opens, flushes and closes the file at `path`; false when any of the three fails.
bool FlushFile(const std::filesystem::path& path);
// Flushes the entries of `folder` (an empty path means the current folder); false on failure.
bool FlushFolder(const std::filesystem::path& folder);
// The permission bits a new file gets: 0666 less the process's umask.
mode_t NewFileMode();

}  // namespace files
