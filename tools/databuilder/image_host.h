#pragma once
// A QImage handed to the program's own encoders through their host protocol: 32-bit
// premultiplied B, G, R, A pixels, bottom row first.
#include <QImage>
#include <cstdint>
#include <vector>

#include "codecs/host.h"

namespace databuilder {

class ImageHost : public codecs::Host {
 public:
  explicit ImageHost(const QImage& image);

  bool InitializeDIB(int32_t width, int32_t height) override;
  void DestroyDIB() override;
  uintptr_t Handle() const override { return bits_.empty() ? 0 : 1; }
  int32_t Width() const override { return width_; }
  int32_t Height() const override { return height_; }
  uint8_t* BitsPointer() const override { return bits_.empty() ? nullptr : const_cast<uint8_t*>(bits_.data()); }
  int32_t Alpha() const override { return alpha_; }
  void SetAlpha(int32_t kind) override { alpha_ = kind; }
  int32_t ImageType() const override { return type_; }
  void SetImageType(int32_t type) override { type_ = type; }

 private:
  std::vector<uint8_t> bits_;
  int32_t width_ = 0, height_ = 0, alpha_ = codecs::AlphaNone, type_ = codecs::imgNone;
};

}  // namespace databuilder
