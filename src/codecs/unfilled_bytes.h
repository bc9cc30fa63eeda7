#pragma once
// A byte vector whose resize leaves the new bytes unset. Large pixel and stream buffers
// that are written in full before they are read take it: a zero fill would be a pass over
// the whole buffer for nothing, and the pages a buffer never touches (the unused end of a
// worst-case compression buffer) are then never mapped. assign(n, 0) still zero-fills.
#include <cstdint>
#include <memory>
#include <vector>

namespace codecs {

template <class T>
struct UnfilledAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UnfilledAllocator<U>;
  };
  UnfilledAllocator() = default;
  template <class U>
  UnfilledAllocator(const UnfilledAllocator<U>&) noexcept {}
  // Value-initialisation (what resize and the size constructor ask for) becomes default
  // initialisation; every other construction is forwarded.
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

using UnfilledBytes = std::vector<uint8_t, UnfilledAllocator<uint8_t>>;

}  // namespace codecs
