/*
 * Undoes the PNG row filters in place, one row at a time. Each byte is rebuilt from its left
 * neighbour, the row above or both, so rows must come from top to bottom and prev must already be
 * unfiltered. UnfilterRow sends Paeth rows of 3- or 4-byte pixels to an SSE2 loop where the build
 * has it, and the rest to the plain version.
 */
#include "codecs/png_unfilter.h"

#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace codecs::png {

namespace {

// Picks the neighbour closest to a + b - c; pa, pb and pc are the distances to it. With a = 10, b
// = 20 and c = 15 the estimate is 15, so c wins.
uint8_t PaethPredictor(int16_t a, int16_t b, int16_t c) {
  const int16_t pa = static_cast<int16_t>(std::abs(b - c));
  const int16_t pb = static_cast<int16_t>(std::abs(a - c));
  const int16_t pc = static_cast<int16_t>(std::abs(a + b - 2 * c));
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
  if (pb <= pc) return static_cast<uint8_t>(b);
  return static_cast<uint8_t>(c);
}

#if defined(__SSE2__)
// Copies exactly Bpp bytes, so a 3-byte pixel at the row's end is not read past, then widens them
// to 16 bits for signed differences.
template <int Bpp>
inline __m128i LoadPixel(const uint8_t* p) {
  uint32_t v = 0;
  std::memcpy(&v, p, Bpp);
  return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(v)), _mm_setzero_si128());
}
// Packing saturates, so the lanes must already be within 0 to 255. Writing only Bpp bytes leaves
// the next, still filtered pixel intact.
template <int Bpp>
inline void StorePixel(uint8_t* p, __m128i v) {
  const uint32_t w = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(v, v)));
  std::memcpy(p, &w, Bpp);
}
inline __m128i Abs16(__m128i x) { return _mm_max_epi16(x, _mm_sub_epi16(_mm_setzero_si128(), x)); }

// Paeth on whole pixels: the predictor's three distances and its choice (a before b
// before c on ties) in 16-bit lanes, one pixel after the other.
template <int Bpp>
void PaethPixels(uint8_t* row, const uint8_t* prev, int64_t rowBytes) {
  // Zero left neighbours make the predictor return b for the first pixel, as the plain version
  // does with its separate first loop.
  __m128i a = _mm_setzero_si128(), c = _mm_setzero_si128();
  int64_t i = 0;
  for (; i + Bpp <= rowBytes; i += Bpp) {
    const __m128i b = LoadPixel<Bpp>(prev + i);
    const __m128i x = LoadPixel<Bpp>(row + i);
    const __m128i pa = Abs16(_mm_sub_epi16(b, c));
    const __m128i pb = Abs16(_mm_sub_epi16(a, c));
    const __m128i pc = Abs16(_mm_sub_epi16(_mm_add_epi16(a, b), _mm_add_epi16(c, c)));
    const __m128i useA = _mm_andnot_si128(_mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc)),
                                          _mm_set1_epi16(-1));
    // Excluding useA here keeps the masks disjoint, so the OR below yields one neighbour per lane.
    const __m128i useB = _mm_andnot_si128(useA, _mm_andnot_si128(_mm_cmpgt_epi16(pb, pc), _mm_set1_epi16(-1)));
    const __m128i useC = _mm_andnot_si128(_mm_or_si128(useA, useB), _mm_set1_epi16(-1));
    const __m128i pred = _mm_or_si128(_mm_or_si128(_mm_and_si128(useA, a), _mm_and_si128(useB, b)),
                                      _mm_and_si128(useC, c));
    // Filter sums wrap modulo 256: 250 + 10 becomes 4. The rebuilt pixel is then the left
    // neighbour of the next one, which is why pixels cannot be done in parallel.
    a = _mm_and_si128(_mm_add_epi16(x, pred), _mm_set1_epi16(0xFF));
    StorePixel<Bpp>(row + i, a);
    c = b;
  }
  // Bytes short of a whole pixel (none in rows of whole pixels) go one by one; in a row
  // shorter than one pixel they have no left neighbours.
  for (; i < rowBytes; ++i) {
    const uint8_t left = i >= Bpp ? row[i - Bpp] : 0;
    const uint8_t upLeft = i >= Bpp ? prev[i - Bpp] : 0;
    row[i] = static_cast<uint8_t>(row[i] + PaethPredictor(left, prev[i], upLeft));
  }
}
#endif

}  // namespace

// A null prev stands for a row of zeros above. An unknown filter returns false and leaves the row
// unchanged.
bool UnfilterRowPlain(uint8_t filter, uint8_t* row, const uint8_t* prev, int64_t rowBytes, int32_t bpp) {
  switch (filter) {
    case 0: return true;
    case 1:
      // The first bpp bytes have no left neighbour and stay as they are.
      for (int64_t i = bpp; i < rowBytes; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - bpp]);
      return true;
    case 2:
      if (prev)
        for (int64_t i = 0; i < rowBytes; ++i) row[i] = static_cast<uint8_t>(row[i] + prev[i]);
      return true;
    case 3:
      if (prev) {
        for (int64_t i = 0; i < bpp && i < rowBytes; ++i) row[i] = static_cast<uint8_t>(row[i] + prev[i] / 2);
        // The sum is formed as an int and keeps its carry: (200 + 100) / 2 is 150.
        for (int64_t i = bpp; i < rowBytes; ++i) row[i] = static_cast<uint8_t>(row[i] + (row[i - bpp] + prev[i]) / 2);
      } else {
        for (int64_t i = bpp; i < rowBytes; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - bpp] / 2);
      }
      return true;
    case 4:
      if (prev) {
        for (int64_t i = 0; i < bpp && i < rowBytes; ++i) row[i] = static_cast<uint8_t>(row[i] + prev[i]);
        for (int64_t i = bpp; i < rowBytes; ++i)
          row[i] = static_cast<uint8_t>(row[i] + PaethPredictor(row[i - bpp], prev[i], prev[i - bpp]));
      } else {
        // With zeros above, the predictor always picks the left byte, so Paeth becomes the Sub
        // filter.
        for (int64_t i = bpp; i < rowBytes; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - bpp]);
      }
      return true;
    default: return false;
  }
}

bool UnfilterRow(uint8_t filter, uint8_t* row, const uint8_t* prev, int64_t rowBytes, int32_t bpp) {
#if defined(__SSE2__)
  // PaethPixels reads prev without a test, so a row without one above must take the plain path.
  if (filter == 4 && prev && (bpp == 3 || bpp == 4)) {
    if (bpp == 3)
      PaethPixels<3>(row, prev, rowBytes);
    else
      PaethPixels<4>(row, prev, rowBytes);
    return true;
  }
#endif
  return UnfilterRowPlain(filter, row, prev, rowBytes, bpp);
}

}  // namespace codecs::png
