#include "codecs/writer_alpha.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace codecs {

bool HasTransparency(const Host& host, int32_t fromRow) {
  const uint8_t* p = host.BitsPointer();
  if (host.Handle() == 0 || p == nullptr || fromRow >= host.Height()) return false;
  fromRow = std::max(fromRow, 0);
  p += static_cast<size_t>(fromRow) * static_cast<size_t>(host.scanWidth());
  const size_t pixels = static_cast<size_t>(host.Width()) * static_cast<size_t>(host.Height() - fromRow);
  size_t i = 0;
#if defined(__SSE2__)
  // Sixteen pixels a step: the alpha bytes ANDed together stay 0xFF only while all are.
  const __m128i alpha = _mm_set1_epi32(static_cast<int32_t>(0xFF000000u));
  for (; i + 16 <= pixels; i += 16) {
    const __m128i* q = reinterpret_cast<const __m128i*>(p + i * 4);
    const __m128i all = _mm_and_si128(_mm_and_si128(_mm_loadu_si128(q), _mm_loadu_si128(q + 1)),
                                      _mm_and_si128(_mm_loadu_si128(q + 2), _mm_loadu_si128(q + 3)));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(all, alpha), alpha)) != 0xFFFF) return true;
  }
#endif
  for (; i < pixels; ++i)
    if (p[i * 4 + 3] != 255) return true;
  return false;
}

}  // namespace codecs
