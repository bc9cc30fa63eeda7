#pragma once
// Streams over byte buffers and global memory blocks, which are byte buffers here.
#include <cstdint>
#include <memory>
#include <vector>

namespace ole {

using HGlobal = std::shared_ptr<std::vector<uint8_t>>;

HGlobal GlobalAlloc(size_t bytes);

// A growable memory stream over a global block, with a read and write position.
class Stream {
 public:
  explicit Stream(HGlobal block) : block_(block ? std::move(block) : std::make_shared<std::vector<uint8_t>>()) {}
  size_t Read(void* out, size_t bytes);
  size_t Write(const void* data, size_t bytes);
  enum Origin { Begin = 0, Current = 1, End = 2 };
  bool Seek(int64_t offset, Origin origin, uint64_t* newPosition = nullptr);
  uint64_t Size() const { return block_->size(); }
  uint64_t Position() const { return position_; }
  const HGlobal& Block() const { return block_; }

 private:
  HGlobal block_;
  uint64_t position_ = 0;
};

using StreamPtr = std::shared_ptr<Stream>;

// A stream over `block`, or over a new empty block when it is null.
StreamPtr CreateStreamOnHGlobal(HGlobal block);
HGlobal GetHGlobalFromStream(const StreamPtr& stream);

}  // namespace ole
