#pragma once
// A plain in-memory host for codec tests: the host protocol without any platform bitmap.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "codecs/host.h"

namespace qmtest {

class MemHost : public codecs::Host {
 public:
  bool InitializeDIB(int32_t width, int32_t height) override {
    DestroyDIB();
    if (width <= 0 || height == 0) return false;
    if (height < 0) height = -height;
    const int64_t bytes = int64_t{width} * height * 4;
    if (bytes > INT32_MAX) return false;
    bits_.assign(static_cast<size_t>(bytes), 0);
    width_ = width;
    height_ = height;
    type_ = codecs::imgBlank;
    alpha_ = codecs::AlphaSimple;
    return true;
  }
  // The bytes start as 0xA5, not 0: a reader that takes this promise must write them all.
  bool InitializeDIBToFill(int32_t width, int32_t height) override {
    if (!InitializeDIB(width, height)) return false;
    std::fill(bits_.begin(), bits_.end(), uint8_t{0xA5});
    return true;
  }
  void DestroyDIB() override {
    bits_.clear();
    bits_.shrink_to_fit();
    width_ = height_ = 0;
    alpha_ = 0;
    type_ = codecs::imgNone;
  }
  uintptr_t Handle() const override { return bits_.empty() ? 0 : 1; }
  int32_t Width() const override { return width_; }
  int32_t Height() const override { return height_; }
  uint8_t* BitsPointer() const override { return bits_.empty() ? nullptr : const_cast<uint8_t*>(bits_.data()); }
  int32_t Alpha() const override { return alpha_; }
  void SetAlpha(int32_t kind) override { alpha_ = kind; }
  int32_t ImageType() const override { return type_; }
  void SetImageType(int32_t type) override { type_ = type; }

  // Pixel (x, y) counted from the top-left, as B, G, R, A bytes.
  uint8_t* Pixel(int32_t x, int32_t y) { return bits_.data() + (static_cast<size_t>(height_ - 1 - y) * width_ + x) * 4; }

 private:
  std::vector<uint8_t> bits_;
  int32_t width_ = 0, height_ = 0, alpha_ = 0, type_ = codecs::imgNone;
};

}  // namespace qmtest
