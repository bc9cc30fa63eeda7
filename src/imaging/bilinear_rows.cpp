#include "imaging/bilinear_rows.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace imaging {
namespace {

void PlainRow(const uint8_t* r0, const uint8_t* r1, double v0, double v1, const BilinearColumn* columns, int32_t n,
              uint8_t* out) {
  for (int32_t i = 0; i < n; ++i, out += 4) {
    const BilinearColumn& c = columns[i];
    const double f00 = c.h0 * v0, f01 = c.h1 * v0, f10 = c.h0 * v1, f11 = c.h1 * v1;
    for (int k = 0; k < 4; ++k) {
      double sum = 0;
      if (v0 != 0) {
        if (c.h0 != 0) sum += r0[c.o0 + k] * f00;
        if (c.h1 != 0) sum += r0[c.o1 + k] * f01;
      }
      if (v1 != 0) {
        if (c.h0 != 0) sum += r1[c.o0 + k] * f10;
        if (c.h1 != 0) sum += r1[c.o1 + k] * f11;
      }
      out[k] = static_cast<uint8_t>(sum);
    }
  }
}

#if defined(__x86_64__)
#define QM_AVX2 __attribute__((target("avx2")))

// The four channels of one pixel as doubles.
QM_AVX2 inline __m256d Widen(const uint8_t* p) { return _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_loadu_si32(p))); }

// Each channel's sum is formed as the plain loop forms it: a term whose factor is 0 is
// +0 where it is added and absent where it is not, and adding +0 to a sum of non-negative
// terms changes nothing, so both give the same doubles and, truncated, the same bytes. That
// lets a row at a whole-numbered height, and a column at a whole-numbered position, leave
// out the terms of their second row or column, as scaling by 1/2, 2/3 or 2 often does.
template <bool TwoRows>
struct Avx2Pixels {
  const uint8_t *r0, *r1;
  __m256d v0, v1;  // each row's factor in all four lanes
  // The last column's two source pixels of each row as doubles, for a column that starts
  // where the last one started or ended (as columns do when scaling up).
  int32_t last0 = -1, last1 = -1;
  __m256d a0 = _mm256_setzero_pd(), a1 = a0, b0 = a0, b1 = a0;

  // One output pixel's four channels, truncated to 32-bit integers. Each of f00 = h0 v0,
  // f01, f10 and f11 is its own product in all four lanes: going through memory to spread
  // one product of (h0, h1, h0, h1) and (v0, v0, v1, v1) over the lanes took longer.
  QM_AVX2 __m128i At(const BilinearColumn& c) {
    const __m256d h0 = _mm256_broadcast_sd(&c.h0), h1 = _mm256_broadcast_sd(&c.h1);
    __m256d p00, p10;
    if (c.o0 == last0) p00 = a0, p10 = b0;
    else if (c.o0 == last1) p00 = a1, p10 = b1;
    else p00 = Widen(r0 + c.o0), p10 = TwoRows ? Widen(r1 + c.o0) : p00;
    __m256d p01 = p00, p11 = p10;
    const bool twoColumns = c.h1 != 0;
    if (twoColumns) {
      if (c.o1 == last1) p01 = a1, p11 = b1;
      else p01 = Widen(r0 + c.o1), p11 = TwoRows ? Widen(r1 + c.o1) : p01;
    }
    last0 = c.o0, last1 = twoColumns ? c.o1 : -1;
    a0 = p00, a1 = p01, b0 = p10, b1 = p11;
    __m256d sum = _mm256_mul_pd(p00, _mm256_mul_pd(h0, v0));
    if (twoColumns) sum = _mm256_add_pd(sum, _mm256_mul_pd(p01, _mm256_mul_pd(h1, v0)));
    if constexpr (TwoRows) {
      sum = _mm256_add_pd(sum, _mm256_mul_pd(p10, _mm256_mul_pd(h0, v1)));
      if (twoColumns) sum = _mm256_add_pd(sum, _mm256_mul_pd(p11, _mm256_mul_pd(h1, v1)));
    }
    return _mm256_cvttpd_epi32(sum);
  }
};

// Four pixels at a time are packed to bytes together and stored as one word.
template <bool TwoRows>
QM_AVX2 void Avx2Row(const uint8_t* r0, const uint8_t* r1, double v0, double v1, const BilinearColumn* columns,
                     int32_t n, uint8_t* out) {
  Avx2Pixels<TwoRows> px{r0, r1, _mm256_set1_pd(v0), _mm256_set1_pd(v1)};
  int32_t i = 0;
  for (; i + 4 <= n; i += 4, out += 16) {
    const __m128i q0 = px.At(columns[i]), q1 = px.At(columns[i + 1]);
    const __m128i q2 = px.At(columns[i + 2]), q3 = px.At(columns[i + 3]);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(_mm_packus_epi32(q0, q1), _mm_packus_epi32(q2, q3)));
  }
  for (; i < n; ++i, out += 4) {
    const __m128i q = px.At(columns[i]);
    _mm_storeu_si32(out, _mm_packus_epi16(_mm_packus_epi32(q, q), q));
  }
}
#endif

}  // namespace

void BilinearRow(SimdLevel level, const uint8_t* r0, const uint8_t* r1, double v0, double v1,
                 const BilinearColumn* columns, int32_t n, uint8_t* out) {
#if defined(__x86_64__)
  if (level >= SimdLevel::Avx2 && BestSimdLevel() >= SimdLevel::Avx2)
    return (v1 != 0 ? Avx2Row<true> : Avx2Row<false>)(r0, r1, v0, v1, columns, n, out);
#endif
  (void)level;
  PlainRow(r0, r1, v0, v1, columns, n, out);
}

}  // namespace imaging
