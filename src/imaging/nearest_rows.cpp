#include "imaging/nearest_rows.h"

#include <cstring>

#if defined(__x86_64__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

namespace imaging {
namespace {

void PlainRow(const uint8_t* in, const int32_t* offsets, int32_t n, uint8_t* out) {
  for (int32_t i = 0; i < n; ++i) std::memcpy(out + 4 * static_cast<size_t>(i), in + offsets[i], 4);
}

#if defined(__x86_64__)
inline int32_t Load(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// Plain stores up to the first 16-byte boundary of the row, then four pixels a store; every
// eighth pixel asks for the line of the next row under it (measured: every fourth or
// sixteenth pixel gained less).
void Sse2Row(const uint8_t* in, const int32_t* offsets, int32_t n, uint8_t* out, const uint8_t* next) {
  int32_t i = 0;
  while (i < n && (reinterpret_cast<uintptr_t>(out + 4 * static_cast<size_t>(i)) & 15) != 0) {
    std::memcpy(out + 4 * static_cast<size_t>(i), in + offsets[i], 4);
    ++i;
  }
  for (; i + 4 <= n; i += 4) {
    if ((i & 7) == 0) _mm_prefetch(reinterpret_cast<const char*>(next + offsets[i]), _MM_HINT_T0);
    const __m128i v = _mm_setr_epi32(Load(in + offsets[i]), Load(in + offsets[i + 1]), Load(in + offsets[i + 2]),
                                     Load(in + offsets[i + 3]));
    _mm_stream_si128(reinterpret_cast<__m128i*>(out + 4 * static_cast<size_t>(i)), v);
  }
  PlainRow(in, offsets + i, n - i, out + 4 * static_cast<size_t>(i));
}
#endif

}  // namespace

void NearestRow(SimdLevel level, const uint8_t* in, const int32_t* offsets, int32_t n, uint8_t* out,
                const uint8_t* next) {
#if defined(__x86_64__)
  if (level >= SimdLevel::Sse2) return Sse2Row(in, offsets, n, out, next ? next : in);
#endif
  (void)level, (void)next;
  PlainRow(in, offsets, n, out);
}

void NearestRowsDone(SimdLevel level) {
#if defined(__x86_64__)
  if (level >= SimdLevel::Sse2) _mm_sfence();
#endif
  (void)level;
}

}  // namespace imaging
