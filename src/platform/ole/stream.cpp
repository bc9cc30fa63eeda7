/*
 * Gives file-like reading, writing and seeking over a shared, growable byte vector. Reads and
 * writes share one position, and whoever holds the same block sees what the stream writes to it.
 */
#include "platform/ole/stream.h"

#include <algorithm>
#include <cstring>

namespace ole {

HGlobal GlobalAlloc(size_t bytes) {
  try {
    return std::make_shared<std::vector<uint8_t>>(bytes, 0);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

size_t Stream::Read(void* out, size_t bytes) {
  if (position_ >= block_->size()) return 0;
  // Near the end the read is cut short: 10 bytes asked at position 6 of an 8-byte block give 2.
  const size_t n = static_cast<size_t>(std::min<uint64_t>(bytes, block_->size() - position_));
  std::memcpy(out, block_->data() + position_, n);
  position_ += n;
  return n;
}

size_t Stream::Write(const void* data, size_t bytes) {
  if (bytes == 0) return 0;
  // A position past the end is filled up with zeros: writing 2 bytes at 6 into a 4-byte block
  // makes it 8 long.
  if (position_ + bytes > block_->size()) block_->resize(static_cast<size_t>(position_ + bytes));
  std::memcpy(block_->data() + position_, data, bytes);
  position_ += bytes;
  return bytes;
}

bool Stream::Seek(int64_t offset, Origin origin, uint64_t* newPosition) {
  int64_t base = origin == Begin ? 0 : origin == Current ? static_cast<int64_t>(position_) : static_cast<int64_t>(block_->size());
  const int64_t p = base + offset;
  // A target before the start fails and leaves the position alone; one past the end is allowed.
  if (p < 0) return false;
  position_ = static_cast<uint64_t>(p);
  if (newPosition) *newPosition = position_;
  return true;
}

StreamPtr CreateStreamOnHGlobal(HGlobal block) { return std::make_shared<Stream>(std::move(block)); }

HGlobal GetHGlobalFromStream(const StreamPtr& stream) { return stream ? stream->Block() : nullptr; }

}  // namespace ole
