#pragma once
// The own blender's inner loop over one row: premultiplied source pixels (B, G, R, A) over
// destination pixels of 4 bytes (a host image, whose alpha is blended too) or 3 bytes (the
// 24-bit copy of a device context). The arithmetic is the blender's table: integer
// division truncating, a source alpha of 0 leaving the pixel alone, a result above 255
// leaving that byte alone, grey from double-precision weighted sums.
#include <cstddef>
#include <cstdint>

#include "imaging/simd_level.h"

namespace imaging {

struct BlendRowStyle {
  uint32_t opacity = 255;  // 0..255
  bool grey = false;       // with the weights below
  float wB = 1, wG = 1, wR = 1;
};

// n pixels of src over n pixels of dst, `step` (3 or 4) bytes apart in dst. The vector
// levels cover the colour blend over a host; other cases, rows whose source and
// destination overlap, and levels the processor lacks run the plain loop.
void BlendRow(SimdLevel level, int step, const uint8_t* src, uint8_t* dst, int32_t n, const BlendRowStyle& style);

// How the AVX2 loop writes the opaque runs of a blend at full opacity, which are copies of
// the source: through the caches with its own stores, or with streaming stores, which
// write memory without first reading it but leave the lines out of the caches. BySize
// streams a destination rectangle of kStreamingBlendBytes or more, far beyond what the
// caches keep, and stores through the caches below that; the other two choose for tests.
// The result is the same bytes every way.
enum class BlendStores { BySize, Cached, Streaming };
constexpr size_t kStreamingBlendBytes = size_t{16} << 20;

// `rows` such rows, one after another: src and dst move on by their strides (in bytes,
// either sign) from one row to the next. The result is that of BlendRow on each row in
// turn, also when the source and destination share memory.
void BlendRows(SimdLevel level, int step, const uint8_t* src, ptrdiff_t srcStride, uint8_t* dst, ptrdiff_t dstStride,
               int32_t n, int32_t rows, const BlendRowStyle& style, BlendStores stores = BlendStores::BySize);

}  // namespace imaging
