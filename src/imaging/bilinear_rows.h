#pragma once
// The bilinear scaler's inner loop over one output row. Each output pixel sums four
// source pixels weighted by (horizontal factor x vertical factor) in double precision, in
// the order top-left, top-right, bottom-left, bottom-right of its two rows and columns,
// and truncates each of B, G, R, A to a byte.
#include <cstdint>

#include "imaging/simd_level.h"

namespace imaging {

// One output column: byte offsets of its two source columns in a row (equal at the
// rectangle's last column) and their factors.
struct BilinearColumn {
  int32_t o0, o1;
  double h0, h1;
};

// n output pixels from source rows r0 (factor v0) and r1 (factor v1; r1 may be r0).
// A factor of 0 contributes nothing: the plain loop does not read its pixel, the vector
// loop adds its exact zero. The vector loop runs at Avx2; lower levels run the plain one.
void BilinearRow(SimdLevel level, const uint8_t* r0, const uint8_t* r1, double v0, double v1,
                 const BilinearColumn* columns, int32_t n, uint8_t* out);

}  // namespace imaging
