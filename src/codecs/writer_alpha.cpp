/*
 * Looks for pixels below full opacity in one forward pass over the alpha bytes. HasTransparency
 * checks the host and inverts the answer of AllOpaque, which works in blocks where SSE2 is
 * available.
 */
#include "codecs/writer_alpha.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace codecs {

bool AllOpaque(const uint8_t* bgra, size_t pixels, const uint8_t* ahead) {
  size_t i = 0;
#if defined(__SSE2__)
  // Sixteen pixels a step: the alpha bytes ANDed together stay 0xFF only while all are.
  const __m128i alpha = _mm_set1_epi32(static_cast<int32_t>(0xFF000000u));
  for (; i + 16 <= pixels; i += 16) {
    if (ahead != nullptr) _mm_prefetch(reinterpret_cast<const char*>(ahead + i * 4), _MM_HINT_T0);
    const __m128i* q = reinterpret_cast<const __m128i*>(bgra + i * 4);
    const __m128i all = _mm_and_si128(_mm_and_si128(_mm_loadu_si128(q), _mm_loadu_si128(q + 1)),
                                      _mm_and_si128(_mm_loadu_si128(q + 2), _mm_loadu_si128(q + 3)));
    // Masking leaves only the alpha bytes, so one lower alpha among the sixteen pixels spoils its
    // lane's comparison.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(all, alpha), alpha)) != 0xFFFF) return false;
  }
#endif
  // Takes what the blocks left, such as 3 of 35 pixels, or all of them without SSE2.
  for (; i < pixels; ++i)
    if (bgra[i * 4 + 3] != 255) return false;
  return true;
}

bool HasTransparency(const Host& host) {
  const uint8_t* p = host.BitsPointer();
  if (host.Handle() == 0 || p == nullptr) return false;
  return !AllOpaque(p, static_cast<size_t>(host.Width()) * static_cast<size_t>(host.Height()));
}

}  // namespace codecs
