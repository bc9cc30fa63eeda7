/*
 * Replaces the bytes of one image row by their differences from a prediction, which usually makes
 * them compress better. FilterRow is the entry point: with SSE2 it sends Paeth rows that have a
 * row above to PaethSse2, and it leaves the rest to FilterRowPlain. Both routes give the same
 * bytes, and a change to one must be matched in the other. Differences wrap modulo 256, so a
 * decoder can add the prediction back exactly. No state is kept between calls.
 */
#include "codecs/png_filter_rows.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace codecs::png {
namespace {

#if defined(__SSE2__)
// SSE2 has no 16-bit absolute value, so the larger of x and -x is taken. The differences here stay
// within 510, far from overflow.
inline __m128i Abs16(__m128i x) { return _mm_max_epi16(x, _mm_sub_epi16(_mm_setzero_si128(), x)); }

// The Paeth prediction of eight bytes in 16-bit lanes: a before b before c on ties.
inline __m128i Predict8(__m128i a, __m128i b, __m128i c) {
  // With p = a + b - c, p - a is just b - c and p - b is a - c, so p itself is never formed. For a
  // = 10, b = 20, c = 15 the distances are 5, 5 and 0, and c is chosen.
  const __m128i pa = Abs16(_mm_sub_epi16(b, c));
  const __m128i pb = Abs16(_mm_sub_epi16(a, c));
  const __m128i pc = Abs16(_mm_sub_epi16(_mm_add_epi16(a, b), _mm_add_epi16(c, c)));
  // The strict comparison yields c when pb exceeds pc and leaves a tie to b.
  const __m128i takeC = _mm_cmpgt_epi16(pb, pc);
  const __m128i bc = _mm_or_si128(_mm_and_si128(takeC, c), _mm_andnot_si128(takeC, b));
  const __m128i notA = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
  return _mm_or_si128(_mm_and_si128(notA, bc), _mm_andnot_si128(notA, a));
}

// Paeth from byte `from` (at least bpp) on: every input is an unfiltered byte, so sixteen
// bytes are predicted at once; the bytes short of sixteen go one by one.
void PaethSse2(const uint8_t* row, const uint8_t* above, int32_t from, int32_t rowBytes, int32_t bpp, uint8_t* out) {
  const __m128i zero = _mm_setzero_si128();
  int32_t i = from;
  for (; i + 16 <= rowBytes; i += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i - bpp));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + i));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + i - bpp));
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
    // Interleaving with zero widens the bytes to 16 bits, since the differences need a sign and
    // more than eight bits. The predictions are again 0 to 255, so the packing below saturates
    // nothing.
    const __m128i lo = Predict8(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), _mm_unpacklo_epi8(c, zero));
    const __m128i hi = Predict8(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), _mm_unpackhi_epi8(c, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_sub_epi8(x, _mm_packus_epi16(lo, hi)));
  }
  for (; i < rowBytes; ++i) out[i] = static_cast<uint8_t>(row[i] - Paeth(row[i - bpp], above[i], above[i - bpp]));
}
#endif

}  // namespace

void FilterRowPlain(int32_t f, const uint8_t* row, const uint8_t* above, int32_t rowBytes, int32_t bpp, uint8_t* out) {
  switch (f) {
    case 0:
      std::memcpy(out, row, static_cast<size_t>(rowBytes));
      return;
    case 1:
      // The first bpp bytes have no left neighbour and are predicted as 0. A byte 5 after a left
      // 10 becomes 251.
      for (int32_t i = 0; i < rowBytes; ++i) out[i] = static_cast<uint8_t>(row[i] - (i >= bpp ? row[i - bpp] : 0));
      return;
    case 2:
      if (!above) return FilterRowPlain(0, row, above, rowBytes, bpp, out);
      for (int32_t i = 0; i < rowBytes; ++i) out[i] = static_cast<uint8_t>(row[i] - above[i]);
      return;
    case 3:
      for (int32_t i = 0; i < rowBytes; ++i) {
        const int32_t left = i >= bpp ? row[i - bpp] : 0, up = above ? above[i] : 0;
        // The sum is formed in 32 bits before halving, so 255 and 255 average to 255 without
        // losing the carry.
        out[i] = static_cast<uint8_t>(row[i] - (left + up) / 2);
      }
      return;
    default:
      if (!above) return FilterRowPlain(1, row, above, rowBytes, bpp, out);
      // Left and upper-left count as 0 here, and Paeth then always predicts the upper byte.
      for (int32_t i = 0; i < bpp && i < rowBytes; ++i) out[i] = static_cast<uint8_t>(row[i] - above[i]);
      for (int32_t i = bpp; i < rowBytes; ++i)
        out[i] = static_cast<uint8_t>(row[i] - Paeth(row[i - bpp], above[i], above[i - bpp]));
      return;
  }
}

void FilterRow(int32_t f, const uint8_t* row, const uint8_t* above, int32_t rowBytes, int32_t bpp, uint8_t* out) {
#if defined(__SSE2__)
  // The loop below runs over bpp bytes without checking the row's end, so shorter rows go to the
  // plain form.
  if (f == 4 && above && rowBytes > bpp) {
    for (int32_t i = 0; i < bpp; ++i) out[i] = static_cast<uint8_t>(row[i] - above[i]);
    return PaethSse2(row, above, bpp, rowBytes, bpp, out);
  }
#endif
  FilterRowPlain(f, row, above, rowBytes, bpp, out);
}

}  // namespace codecs::png
