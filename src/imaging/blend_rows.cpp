#include "imaging/blend_rows.h"

#include <cmath>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace imaging {
namespace {

enum class Case { ColourFull, ColourFaded, GreyFull, GreyFaded };

// One destination byte of the blend table; a result above 255 leaves the byte unchanged.
inline void Store(uint8_t& d, uint32_t v) {
  if (v <= 255) d = static_cast<uint8_t>(v);
}

// The plain loop, the reference for the vector ones.
template <Case C, int Step>
void PlainRow(const uint8_t* src, uint8_t* d, int32_t n, const BlendRowStyle& st) {
  constexpr bool HostAlpha = Step == 4;
  const uint32_t O = st.opacity;
  for (int32_t x = 0; x < n; ++x, src += 4, d += Step) {
    const uint32_t a = src[3];
    if (a == 0) continue;
    uint32_t c0 = src[0], c1 = src[1], c2 = src[2];
    if constexpr (C == Case::GreyFull || C == Case::GreyFaded) {
      const double g = std::nearbyint(static_cast<double>(src[0]) * st.wB + static_cast<double>(src[1]) * st.wG +
                                      static_cast<double>(src[2]) * st.wR);
      const uint32_t gi = static_cast<uint32_t>(g);
      if (a == 255 && C == Case::GreyFull) c0 = c1 = c2 = gi;
      else c0 = c1 = c2 = gi & 255;
    }
    if constexpr (C == Case::ColourFull || C == Case::GreyFull) {
      if (a == 255) {
        Store(d[0], c0); Store(d[1], c1); Store(d[2], c2);
        if constexpr (HostAlpha) d[3] = 255;
      } else {
        const uint32_t inv = 255 - a;
        Store(d[0], d[0] * inv / 255 + c0);
        Store(d[1], d[1] * inv / 255 + c1);
        Store(d[2], d[2] * inv / 255 + c2);
        if constexpr (HostAlpha) Store(d[3], d[3] * inv / 255 + a);
      }
    } else {
      const uint32_t k = 255 - a * O / 255;
      Store(d[0], (d[0] * k + c0 * O) / 255);
      Store(d[1], (d[1] * k + c1 * O) / 255);
      Store(d[2], (d[2] * k + c2 * O) / 255);
      if constexpr (HostAlpha) Store(d[3], (d[3] * k + a * O) / 255);
    }
  }
}

template <int Step>
void PlainRowFor(const uint8_t* src, uint8_t* d, int32_t n, const BlendRowStyle& st) {
  const bool full = st.opacity == 255;
  if (!st.grey) (full ? PlainRow<Case::ColourFull, Step> : PlainRow<Case::ColourFaded, Step>)(src, d, n, st);
  else (full ? PlainRow<Case::GreyFull, Step> : PlainRow<Case::GreyFaded, Step>)(src, d, n, st);
}

#if defined(__x86_64__)
// Over a host every channel, alpha included, follows one formula with s its source byte:
// full opacity d' = d * (255 - a) \ 255 + s, reduced opacity d' = (d * k + s * O) \ 255
// with k = 255 - a * O \ 255. The vector loops take each pixel's B and R bytes in one set
// of 16-bit lanes and its G and A bytes in another, where x \ 255 = (x * 0x8081) >> 23
// holds exactly for every x < 65536. While no colour byte exceeds its alpha no sum leaves
// 16 bits and no result exceeds 255, and a = 0 brings d back unchanged; a group of pixels
// holding an overfull byte goes through the plain loop instead.

constexpr int kLow = 0x00FF00FF;

inline __m128i Div255(__m128i x) { return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(0x8081))), 7); }

// Each pixel's alpha in both of its 16-bit lanes.
inline __m128i AlphaLanes(__m128i s) {
  const __m128i a = _mm_srli_epi32(s, 24);
  return _mm_or_si128(a, _mm_slli_epi32(a, 16));
}

template <bool IsFull>
void Sse2HostRow(const uint8_t* src, uint8_t* d, int32_t n, const BlendRowStyle& st) {
  const __m128i low = _mm_set1_epi32(kLow), c255 = _mm_set1_epi16(255);
  const __m128i O = _mm_set1_epi16(static_cast<short>(st.opacity));
  int32_t x = 0;
  for (; x + 4 <= n; x += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * x));
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 4 * x));
    const __m128i a = AlphaLanes(s);
    const __m128i se = _mm_and_si128(s, low), so = _mm_srli_epi16(s, 8);
    if (_mm_movemask_epi8(_mm_or_si128(_mm_cmpgt_epi16(se, a), _mm_cmpgt_epi16(so, a)))) {
      PlainRow<IsFull ? Case::ColourFull : Case::ColourFaded, 4>(src + 4 * x, d + 4 * x, 4, st);
      continue;
    }
    const __m128i de = _mm_and_si128(t, low), dO = _mm_srli_epi16(t, 8);
    __m128i re, ro;
    if constexpr (IsFull) {
      const __m128i inv = _mm_sub_epi16(c255, a);
      re = _mm_add_epi16(Div255(_mm_mullo_epi16(de, inv)), se);
      ro = _mm_add_epi16(Div255(_mm_mullo_epi16(dO, inv)), so);
    } else {
      const __m128i k = _mm_sub_epi16(c255, Div255(_mm_mullo_epi16(a, O)));
      re = Div255(_mm_add_epi16(_mm_mullo_epi16(de, k), _mm_mullo_epi16(se, O)));
      ro = Div255(_mm_add_epi16(_mm_mullo_epi16(dO, k), _mm_mullo_epi16(so, O)));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * x), _mm_or_si128(re, _mm_slli_epi16(ro, 8)));
  }
  PlainRow<IsFull ? Case::ColourFull : Case::ColourFaded, 4>(src + 4 * x, d + 4 * x, n - x, st);
}

#define QM_AVX2 __attribute__((target("avx2")))

QM_AVX2 inline __m256i Div255(__m256i x, __m256i m) { return _mm256_srli_epi16(_mm256_mulhi_epu16(x, m), 7); }

// Whole groups of 8 pixels from the start of the row; stops before a group holding an
// overfull byte and returns the pixels done. The upper register halves are cleared on the
// way out, as the plain and SSE2 code that runs next expects.
template <bool IsFull>
QM_AVX2 int32_t Avx2HostRun(const uint8_t* src, uint8_t* d, int32_t n, const BlendRowStyle& st) {
  const __m256i low = _mm256_set1_epi32(kLow), c255 = _mm256_set1_epi16(255);
  const __m256i m = _mm256_set1_epi16(static_cast<short>(0x8081));
  const __m256i O = _mm256_set1_epi16(static_cast<short>(st.opacity));
  const __m256i alphaBytes = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  // Alpha into all four bytes of its pixel, and into both 16-bit lanes of it.
  const __m256i toBytes = _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15, 3, 3, 3, 3, 7, 7, 7,
                                           7, 11, 11, 11, 11, 15, 15, 15, 15);
  const __m256i toLanes = _mm256_setr_epi8(3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1, 3, -1, 3, -1, 7,
                                           -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1);
  int32_t x = 0;
  for (; x + 8 <= n; x += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + 4 * x));
    // Eight transparent pixels leave the destination as it is; at full opacity eight
    // opaque ones replace it.
    if (_mm256_testz_si256(s, alphaBytes)) continue;
    if (IsFull && _mm256_testc_si256(s, alphaBytes)) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 4 * x), s);
      continue;
    }
    if (!_mm256_testz_si256(_mm256_subs_epu8(s, _mm256_shuffle_epi8(s, toBytes)), _mm256_set1_epi8(-1))) break;
    const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + 4 * x));
    const __m256i a = _mm256_shuffle_epi8(s, toLanes);
    const __m256i de = _mm256_and_si256(t, low), dO = _mm256_srli_epi16(t, 8);
    __m256i r;
    if constexpr (IsFull) {
      // No byte exceeds 255 here, so the source is added bytewise.
      const __m256i inv = _mm256_sub_epi16(c255, a);
      const __m256i qe = Div255(_mm256_mullo_epi16(de, inv), m), qo = Div255(_mm256_mullo_epi16(dO, inv), m);
      r = _mm256_add_epi8(_mm256_or_si256(qe, _mm256_slli_epi16(qo, 8)), s);
    } else {
      const __m256i se = _mm256_and_si256(s, low), so = _mm256_srli_epi16(s, 8);
      const __m256i k = _mm256_sub_epi16(c255, Div255(_mm256_mullo_epi16(a, O), m));
      const __m256i re = Div255(_mm256_add_epi16(_mm256_mullo_epi16(de, k), _mm256_mullo_epi16(se, O)), m);
      const __m256i ro = Div255(_mm256_add_epi16(_mm256_mullo_epi16(dO, k), _mm256_mullo_epi16(so, O)), m);
      r = _mm256_or_si256(re, _mm256_slli_epi16(ro, 8));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 4 * x), r);
  }
  _mm256_zeroupper();
  return x;
}

template <bool IsFull>
void Avx2HostRow(const uint8_t* src, uint8_t* d, int32_t n, const BlendRowStyle& st) {
  constexpr Case C = IsFull ? Case::ColourFull : Case::ColourFaded;
  // Up to 7 pixels in the plain loop, so that the destination is read and written on
  // whole 32-byte lines.
  int32_t x = static_cast<int32_t>(((32 - (reinterpret_cast<uintptr_t>(d) & 31)) & 31) / 4);
  if ((reinterpret_cast<uintptr_t>(d) & 3) != 0 || x > n) x = 0;
  PlainRow<C, 4>(src, d, x, st);
  while (n - x >= 8) {
    x += Avx2HostRun<IsFull>(src + 4 * x, d + 4 * x, n - x, st);
    if (n - x < 8) break;
    PlainRow<C, 4>(src + 4 * x, d + 4 * x, 8, st);  // the group with an overfull byte
    x += 8;
  }
  Sse2HostRow<IsFull>(src + 4 * x, d + 4 * x, n - x, st);
}
#endif

}  // namespace

void BlendRow(SimdLevel level, int step, const uint8_t* src, uint8_t* dst, int32_t n, const BlendRowStyle& st) {
  if (n <= 0) return;
  if (level > BestSimdLevel()) level = BestSimdLevel();
  // The plain loop reads each source pixel after writing the ones before it; a vector loop
  // would read ahead, so rows that overlap other than exactly stay plain.
  const bool overlap = src != dst && src < dst + static_cast<size_t>(n) * step && dst < src + static_cast<size_t>(n) * 4;
  if (step == 3) return PlainRowFor<3>(src, dst, n, st);
  if (level == SimdLevel::Plain || st.grey || overlap) return PlainRowFor<4>(src, dst, n, st);
#if defined(__x86_64__)
  const bool full = st.opacity == 255;
  if (level == SimdLevel::Avx2) return (full ? Avx2HostRow<true> : Avx2HostRow<false>)(src, dst, n, st);
  return (full ? Sse2HostRow<true> : Sse2HostRow<false>)(src, dst, n, st);
#else
  PlainRowFor<4>(src, dst, n, st);
#endif
}

}  // namespace imaging
