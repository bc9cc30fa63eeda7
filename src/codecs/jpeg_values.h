#pragma once
// The value rules and the arithmetic the JPEG encoder's plain and fast forms share.
#include <cmath>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "codecs/jpeg_writer.h"

namespace codecs::jpeg {

// Nearest integer, halves to even (the conversion's default rounding), as a 16-bit value;
// a value outside the 16-bit range raises an overflow.
inline int16_t ToInt16(float v) {
  if (!(v > -32768.5f && v < 32767.5f)) {
    const float r = std::nearbyint(v);
    if (!(r >= -32768.0f && r <= 32767.0f)) throw JpegError(6, "Overflow");
  }
  return static_cast<int16_t>(std::nearbyint(v));
}

// The number of bits of |v|: 0 for 0, 1 for +-1, 2 for +-2..3, ...
inline int32_t Category(int32_t v) {
  const uint32_t a = static_cast<uint32_t>(v < 0 ? -v : v);
  return a == 0 ? 0 : 32 - __builtin_clz(a);
}

// The colour conversion, on one float or on float lanes of any width (the operators of the
// compiler's vector types work lane by lane, a scalar standing for all lanes): the fast
// forms do each pixel's arithmetic exactly as the plain form does.
// (By reference: clang refuses 32-byte vectors passed by value to a function built
// without AVX, even one that is always inlined.)
template <class V>
[[gnu::always_inline]] inline void ToYCbCr(const V& r, const V& g, const V& b, V& y, V& cb, V& cr) {
  y = 0.299f * r + 0.587f * g + 0.114f * b - 128.0f;
  cb = -0.16874f * r - 0.33126f * g + 0.5f * b;
  cr = 0.5f * r - 0.41869f * g - 0.08131f * b;
}

// One pass of the float AAN transform over eight values d[0..7] (a column or a row, or
// lanes of columns or rows), in place.
template <class V>
[[gnu::always_inline]] inline void DctPass(V* d) {
  const V t0 = d[0] + d[7], t7 = d[0] - d[7];
  const V t1 = d[1] + d[6], t6 = d[1] - d[6];
  const V t2 = d[2] + d[5], t5 = d[2] - d[5];
  const V t3 = d[3] + d[4], t4 = d[3] - d[4];
  const V e10 = t0 + t3, e13 = t0 - t3, e11 = t1 + t2, e12 = t1 - t2;
  d[0] = e10 + e11;
  d[4] = e10 - e11;
  const V z1 = (e12 + e13) * 0.707106781186548f;
  d[2] = e13 + z1;
  d[6] = e13 - z1;
  const V o10 = t4 + t5, o11 = t5 + t6, o12 = t6 + t7;
  const V z5 = (o10 - o12) * 0.382683432365091f;
  const V z2 = 0.541196100146196f * o10 + z5;
  const V z4 = 1.30656296487638f * o12 + z5;
  const V z3 = o11 * 0.707106781186548f;
  const V z11 = t7 + z3, z13 = t7 - z3;
  d[5] = z13 + z2;
  d[3] = z13 - z2;
  d[1] = z11 + z4;
  d[7] = z11 - z4;
}

// Bit k set when value k (1..63) of a block of 64 is not zero; value 0 (the DC) left out.
inline uint64_t NonZeroMask(const int16_t* b) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  uint64_t zeros = 0;
  for (int32_t k = 0; k < 64; k += 16) {
    const __m128i a = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + k)), zero);
    const __m128i c = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + k + 8)), zero);
    zeros |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(a, c))) & 0xFFFFu) << k;
  }
  return ~zeros & ~uint64_t{1};
#else
  uint64_t mask = 0;
  for (int32_t k = 1; k < 64; ++k) mask |= static_cast<uint64_t>(b[k] != 0) << k;
  return mask;
#endif
}

}  // namespace codecs::jpeg
