#pragma once
// The centred aspect-fit rectangle every preview of the retouch dialog uses.
#include <cstdint>

namespace retouch {

struct IntRect {
  int32_t left = 0, top = 0, width = 0, height = 0;
  bool operator==(const IntRect&) const = default;
};

// Largest rectangle of the source's proportions centred in the target; small sources are
// enlarged. A zero-sized source or target gives an empty rectangle instead of a division
// by zero.
IntRect FitRect(int32_t sourceWidth, int32_t sourceHeight, int32_t targetWidth, int32_t targetHeight);

}  // namespace retouch
