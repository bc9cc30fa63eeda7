#pragma once
// Output of the image writers. Every writer builds its whole file in memory and hands it
// here: the bytes go to a temporary file beside the target, which replaces the target only
// when every byte was written, so a failed save never leaves a partial file behind and
// never destroys the file it was to replace.
#include <cstdint>
#include <string>
#include <vector>

namespace codecs {

// True when all bytes were written and the file stands under `filename`, its bytes and its
// name flushed to the disk. An existing file of that name keeps its permission bits.
bool WriteFileReplacing(const std::string& filename, const uint8_t* data, size_t size);
inline bool WriteFileReplacing(const std::string& filename, const std::vector<uint8_t>& bytes) {
  return WriteFileReplacing(filename, bytes.data(), bytes.size());
}

// True when the folder of `filename` can take a new file (the writers test this before
// they do their work, as they open their file first).
bool CanCreateFile(const std::string& filename);

}  // namespace codecs
