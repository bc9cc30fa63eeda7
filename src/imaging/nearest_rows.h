#pragma once
// The nearest-pixel scaler's inner loop over one output row: output pixel i is the 4-byte
// source pixel at byte offset offsets[i] of the source row.
#include <cstdint>

#include "imaging/simd_level.h"

namespace imaging {

// n output pixels from source row `in`. From Sse2 on, the row is written with streaming
// stores, which leave the output out of the caches: a large scaled picture is written to
// memory without first being read into the cache. Call NearestRowsDone after the last row.
// `next`, when given, is the source row the next call reads: its lines at the same offsets
// are asked for while this row is written, as the processor's own prefetch would start
// each row afresh. It changes no output byte.
void NearestRow(SimdLevel level, const uint8_t* in, const int32_t* offsets, int32_t n, uint8_t* out,
                const uint8_t* next = nullptr);
// Orders the streaming stores before any later read of the output.
void NearestRowsDone(SimdLevel level);

}  // namespace imaging
