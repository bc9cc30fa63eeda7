#include "imaging/blend_rows.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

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

// A group of 8 pixels, or of the first `count` of them through masked loads and stores
// (a pixel left out is read as 0 and never written).
struct Lanes {
  bool partial = false;
  __m256i mask;
};

QM_AVX2 inline Lanes FirstLanes(int32_t count) {
  return Lanes{true, _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7))};
}
QM_AVX2 inline __m256i Load8(const uint8_t* p, const Lanes& l) {
  return l.partial ? _mm256_maskload_epi32(reinterpret_cast<const int*>(p), l.mask)
                   : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
QM_AVX2 inline void Store8(uint8_t* p, __m256i v, const Lanes& l) {
  if (l.partial) _mm256_maskstore_epi32(reinterpret_cast<int*>(p), l.mask, v);
  else _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

struct Avx2Constants {
  __m256i low, c255, m, O, alphaBytes, toBytes, toLanes;
  // At reduced opacity a * O \ 255 = (a * fade) >> 16 with fade = ceil(O * 65536 / 255):
  // the rounding up adds less than 255 / 65536 to a * O / 255, whose fraction is at most
  // 254 / 255, so the quotient never reaches the next whole number.
  __m256i fade;
};

// Hides a constant's value from the compiler, which would otherwise build it again inside
// the loop instead of keeping it in a register.
QM_AVX2 inline void KeepInRegister(__m256i& v) { asm("" : "+x"(v)); }

// At full opacity `fade` is left out, so that it takes no register.
template <bool IsFull>
QM_AVX2 inline Avx2Constants MakeConstants(uint32_t opacity) {
  Avx2Constants k;
  k.low = _mm256_set1_epi32(kLow);
  k.c255 = _mm256_set1_epi16(255);
  k.m = _mm256_set1_epi16(static_cast<short>(0x8081));
  k.O = _mm256_set1_epi16(static_cast<short>(opacity));
  k.fade = IsFull ? _mm256_setzero_si256() : _mm256_set1_epi16(static_cast<short>((opacity * 65536 + 254) / 255));
  k.alphaBytes = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  // Alpha into all four bytes of its pixel, and into both 16-bit lanes of it.
  k.toBytes = _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15, 3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11,
                               11, 15, 15, 15, 15);
  k.toLanes = _mm256_setr_epi8(3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1, 3, -1, 3, -1, 7, -1, 7, -1, 11,
                               -1, 11, -1, 15, -1, 15, -1);
  KeepInRegister(k.low), KeepInRegister(k.c255), KeepInRegister(k.m), KeepInRegister(k.O);
  KeepInRegister(k.alphaBytes), KeepInRegister(k.toBytes), KeepInRegister(k.toLanes);
  if constexpr (!IsFull) KeepInRegister(k.fade);
  return k;
}

enum class Group { Overfull, Passed, Blended };

// Each pixel's alpha in all four of its bytes.
QM_AVX2 inline __m256i AlphaBytes(__m256i s, const Avx2Constants& k) { return _mm256_shuffle_epi8(s, k.toBytes); }

// Nonzero where a colour byte of the group exceeds its pixel's alpha.
QM_AVX2 inline __m256i OverfullBytes(__m256i s, const Avx2Constants& k) { return _mm256_subs_epu8(s, AlphaBytes(s, k)); }

// Source s over destination t at reduced opacity O, the destination weighed by f in both
// 16-bit lanes of each pixel: (t f + s O) \ 255 for each byte.
QM_AVX2 inline __m256i Faded(__m256i s, __m256i t, __m256i f, __m256i O, __m256i low, __m256i m) {
  const __m256i de = _mm256_and_si256(t, low), dO = _mm256_srli_epi16(t, 8);
  const __m256i se = _mm256_and_si256(s, low), so = _mm256_srli_epi16(s, 8);
  const __m256i re = Div255(_mm256_add_epi16(_mm256_mullo_epi16(de, f), _mm256_mullo_epi16(se, O)), m);
  const __m256i ro = Div255(_mm256_add_epi16(_mm256_mullo_epi16(dO, f), _mm256_mullo_epi16(so, O)), m);
  return _mm256_or_si256(re, _mm256_slli_epi16(ro, 8));
}

// Blends a group free of overfull bytes onto d; the blend is exact for every alpha, 0 and
// 255 included. At full opacity it takes the alpha bytes the overfull test made, which the
// compiler then builds once.
template <bool IsFull>
QM_AVX2 inline void BlendGroup(__m256i s, uint8_t* d, const Avx2Constants& k, const Lanes& l) {
  const __m256i t = Load8(d, l);
  if constexpr (IsFull) {
    // 255 - a in both 16-bit lanes of a pixel is its inverted alpha byte. No byte exceeds
    // 255 here, so the source is added bytewise.
    const __m256i de = _mm256_and_si256(t, k.low), dO = _mm256_srli_epi16(t, 8);
    const __m256i inv = _mm256_andnot_si256(AlphaBytes(s, k), k.low);
    const __m256i qe = Div255(_mm256_mullo_epi16(de, inv), k.m), qo = Div255(_mm256_mullo_epi16(dO, inv), k.m);
    Store8(d, _mm256_add_epi8(_mm256_or_si256(qe, _mm256_slli_epi16(qo, 8)), s), l);
  } else {
    const __m256i a = _mm256_shuffle_epi8(s, k.toLanes);
    const __m256i f = _mm256_sub_epi16(k.c255, _mm256_mulhi_epu16(a, k.fade));
    Store8(d, Faded(s, t, f, k.O, k.low, k.m), l);
  }
}

// One group: Overfull when it holds an overfull byte and was left alone, Passed when it
// was all transparent (or, at full opacity, all opaque).
template <bool IsFull>
QM_AVX2 inline Group Avx2Group(const uint8_t* src, uint8_t* d, const Avx2Constants& k, const Lanes& l) {
  const __m256i s = Load8(src, l);
  // Eight transparent pixels leave the destination as it is; at full opacity eight
  // opaque ones replace it. One test tells a mixed group from both. The lanes a partial
  // group leaves out read as transparent; they count as opaque for the opaque test, so
  // that an opaque row's first and last pixels are stored without reading the
  // destination, which may be a line not yet in the caches.
  if (l.partial) {
    if (_mm256_testz_si256(s, k.alphaBytes)) return Group::Passed;
    if (IsFull && _mm256_testc_si256(_mm256_or_si256(s, _mm256_andnot_si256(l.mask, k.alphaBytes)), k.alphaBytes)) {
      Store8(d, s, l);
      return Group::Passed;
    }
  } else if (!_mm256_testnzc_si256(s, k.alphaBytes)) {
    if (_mm256_testz_si256(s, k.alphaBytes)) return Group::Passed;
    if (IsFull) {
      Store8(d, s, l);
      return Group::Passed;
    }
  }
  const __m256i over = OverfullBytes(s, k);
  if (!_mm256_testz_si256(over, over)) return Group::Overfull;
  BlendGroup<IsFull>(s, d, k, l);
  return Group::Blended;
}

// The processor's own prefetch does not run far enough ahead of this loop, which reads
// two streams and writes one, to keep memory busy. So each block asks for the source and
// destination lines of the pixel kLookahead pixels further through the rectangle: along
// the same row or, near its end, in a row below. The loop that streams its opaque runs,
// and so asks mostly for source lines, ran fastest half as far ahead.
constexpr int32_t kLookahead = 2048, kStreamingLookahead = 1024;

// The offsets from a pixel to that far pixel, for pixels before `wrap` and from it on (the
// far pixel a row further down). Where it would lie below the last row an offset stays 0:
// the block then asks for its own lines, which costs nothing.
struct Lookahead {
  const uint8_t* wrap = nullptr;
  ptrdiff_t src = 0, dst = 0, srcAfter = 0, dstAfter = 0;
};

inline Lookahead LookaheadFor(int32_t distance, const uint8_t* src, ptrdiff_t srcStride, ptrdiff_t dstStride, int32_t n,
                              int32_t row, int32_t rows) {
  const int32_t down = distance / n, along = distance % n;
  Lookahead l;
  l.wrap = src + 4 * static_cast<ptrdiff_t>(n - along);
  if (row + down < rows) l.src = down * srcStride + 4 * along, l.dst = down * dstStride + 4 * along;
  if (row + down + 1 < rows) {
    l.srcAfter = (down + 1) * srcStride + 4 * static_cast<ptrdiff_t>(along - n);
    l.dstAfter = (down + 1) * dstStride + 4 * static_cast<ptrdiff_t>(along - n);
  }
  return l;
}

// The two source lines and the two destination lines of the block that far on,
// or one pair of them (addresses only: the second line may lie past the picture, where a
// prefetch is harmless). Forced inline: as a call of its own the compiler finds it free
// of effects and drops it.
template <bool Source, bool Destination>
[[gnu::always_inline]] QM_AVX2 inline void Prefetch(const uint8_t* s, const uint8_t* t, const Lookahead& l) {
  const bool after = s >= l.wrap;
  const ptrdiff_t fs = after ? l.srcAfter : l.src, ft = after ? l.dstAfter : l.dst;
  const auto line = [](const uint8_t* p, ptrdiff_t offset) {
    return reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(p) + static_cast<uintptr_t>(offset));
  };
  if (Source) _mm_prefetch(line(s, fs), _MM_HINT_T0), _mm_prefetch(line(s, fs + 64), _MM_HINT_T0);
  if (Destination) _mm_prefetch(line(t, ft), _MM_HINT_T0), _mm_prefetch(line(t, ft + 64), _MM_HINT_T0);
}

// True when the 32 pixels from s on are all transparent.
QM_AVX2 inline bool Transparent(const uint8_t* s, const Avx2Constants& k) {
  const Lanes whole{false, _mm256_setzero_si256()};
  const __m256i any = _mm256_or_si256(_mm256_or_si256(Load8(s, whole), Load8(s + 32, whole)),
                                      _mm256_or_si256(Load8(s + 64, whole), Load8(s + 96, whole)));
  return _mm256_testz_si256(any, k.alphaBytes);
}

// True when the 32 pixels from s on are all opaque.
QM_AVX2 inline bool Opaque(const uint8_t* s, __m256i alphaBytes) {
  const Lanes whole{false, _mm256_setzero_si256()};
  const __m256i all = _mm256_and_si256(_mm256_and_si256(Load8(s, whole), Load8(s + 32, whole)),
                                       _mm256_and_si256(Load8(s + 64, whole), Load8(s + 96, whole)));
  return _mm256_testc_si256(all, alphaBytes);
}

// True when the 32 pixels from s on are all transparent or all opaque, and so read no
// destination at full opacity.
QM_AVX2 inline bool Uniform(const uint8_t* s, const Avx2Constants& k) {
  return Transparent(s, k) || Opaque(s, k.alphaBytes);
}

// The opaque run from s on at reduced opacity, block by block onto t; returns where it
// ends. Every pixel of it leaves the destination the weight 255 - 255 * O \ 255 = 255 - O,
// and no colour byte of an opaque pixel exceeds its alpha, so the blocks need neither
// their own weights nor the overfull test. Out of line: inside the block loop the same
// code cost rows that never get here a few percent, as the loop then lost registers.
[[gnu::noinline]] QM_AVX2 const uint8_t* FadedOpaqueRun(const uint8_t* s, uint8_t* t, const uint8_t* lastGroup,
                                                        const Lookahead& ahead, uint32_t opacity) {
  const Lanes whole{false, _mm256_setzero_si256()};
  const __m256i low = _mm256_set1_epi32(kLow), m = _mm256_set1_epi16(static_cast<short>(0x8081));
  const __m256i O = _mm256_set1_epi16(static_cast<short>(opacity));
  const __m256i f = _mm256_set1_epi16(static_cast<short>(255 - opacity));
  const __m256i alphaBytes = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  do {
    Prefetch<true, true>(s, t, ahead);
    for (int g = 0; g < 128; g += 32)
      Store8(t + g, Faded(Load8(s + g, whole), Load8(t + g, whole), f, O, low, m), whole);
    s += 128, t += 128;
  } while (s + 96 <= lastGroup && Opaque(s, alphaBytes));
  return s;
}

// Which opaque blocks of a streamed run ask for the destination ahead, a streamed line
// being one that must not be fetched first: those whose far pixel lies in the next row of
// `period` pixels, where a row of another kind may start, when the block as far along
// their own row as the far block lies along the next one reads its destination. A
// picture changes little from one row to the next. Addresses are kept as numbers: they
// may run past the picture.
struct RowEnds {
  uintptr_t periodBytes, rowEnd, back;  // back: from a pixel to the one above its far pixel

  RowEnds(const uint8_t* run, int32_t x, int32_t period, int32_t distance)
      : periodBytes(4 * static_cast<uintptr_t>(period)),
        rowEnd(reinterpret_cast<uintptr_t>(run) + (static_cast<uintptr_t>(x / period) + 1) * periodBytes),
        back(periodBytes - 4 * static_cast<uintptr_t>(distance % period)) {}

  QM_AVX2 bool OpaqueAsks(const uint8_t* s, const Avx2Constants& k) {
    const uintptr_t here = reinterpret_cast<uintptr_t>(s);
    while (here >= rowEnd) rowEnd += periodBytes;
    return here >= rowEnd - periodBytes + back && !Uniform(s - back, k);
  }
};

// Where the rectangle loop stands: a row, a pixel in it, and, after a stop, the width of
// the group with an overfull byte that stopped it.
struct Position {
  int32_t row = 0, x = 0, stopped = 0;
};

// The rectangle from `at` on, each row as a head group that brings the destination onto a
// 32-byte line, whole groups, and a tail group. Returns false at a group with an overfull
// byte, `at` on it. The upper register halves are cleared on the way out, as the plain
// code that runs next expects. A row may be several rows of `period` pixels that follow
// one another in memory on both sides; `period` then still tells where each of them ends.
template <bool IsFull, bool Stream>
QM_AVX2 bool Avx2HostRect(const uint8_t* src0, ptrdiff_t srcStride, uint8_t* dst0, ptrdiff_t dstStride, int32_t n,
                          int32_t rows, int32_t period, const BlendRowStyle& st, Position& at) {
  const Avx2Constants k = MakeConstants<IsFull>(st.opacity);
  const Lanes whole{false, _mm256_setzero_si256()};
  bool ok = true;
  for (; at.row < rows && ok; ++at.row, at.x = 0) {
    const uint8_t* src = src0 + at.row * srcStride;
    uint8_t* d = dst0 + at.row * dstStride;
    int32_t x = at.x;
    const int32_t distance = Stream ? kStreamingLookahead : kLookahead;
    RowEnds ends(src, x, period, distance);
    if (x == 0 && (reinterpret_cast<uintptr_t>(d) & 3) == 0) {
      const int32_t head = std::min(n, static_cast<int32_t>(((32 - (reinterpret_cast<uintptr_t>(d) & 31)) & 31) / 4));
      if (head > 0) {
        if (Avx2Group<IsFull>(src, d, k, FirstLanes(head)) == Group::Overfull) {
          at.stopped = head;
          ok = false;
          break;
        }
        x = head;
      }
    }
    // Blocks of 32 pixels take one test for all transparent (or, at full opacity, all
    // opaque) and one for an overfull byte; the row's last groups, and a block holding an
    // overfull byte, go group by group, up to the group with that byte.
    const uint8_t* s = src + 4 * x;
    uint8_t* t = d + 4 * x;
    const uint8_t* const lastGroup = src + 4 * (static_cast<ptrdiff_t>(n) - 8);
    const Lookahead ahead = LookaheadFor(distance, src, srcStride, dstStride, n, at.row, rows);
    // Streaming stores take whole cache lines: blocks then start on one, a group before
    // them bringing the destination there. A destination off the 4-byte grid never
    // reaches one and keeps the cached stores. A streamed line must not be fetched first,
    // so while streaming a blended block asks for the destination ahead, and an opaque
    // one only as RowEnds tells: the far block is most likely of the asking block's kind.
    const bool streams = Stream && (reinterpret_cast<uintptr_t>(t) & 31) == 0;
    // Past its last block a streamed row ends on at most two lines of cached stores.
    // Asked for now, they are in the caches when the row gets there, and the streamed
    // stores queued behind theirs do not wait for memory.
    if (streams) {
      const uintptr_t first = (reinterpret_cast<uintptr_t>(t) + 63) & ~uintptr_t{63};
      const uintptr_t end = reinterpret_cast<uintptr_t>(d + 4 * static_cast<ptrdiff_t>(n));
      for (uintptr_t line = end > first ? first + (end - first) / 128 * 128 : end; line < end; line += 64)
        _mm_prefetch(reinterpret_cast<const char*>(line), _MM_HINT_T0);
    }
    while (s <= lastGroup) {
      if (s + 96 <= lastGroup && (!streams || (reinterpret_cast<uintptr_t>(t) & 63) == 0)) {
        Prefetch<true, !Stream>(s, t, ahead);
        const __m256i s0 = Load8(s, whole), s1 = Load8(s + 32, whole), s2 = Load8(s + 64, whole), s3 = Load8(s + 96, whole);
        if (_mm256_testz_si256(_mm256_or_si256(_mm256_or_si256(s0, s1), _mm256_or_si256(s2, s3)), k.alphaBytes)) {
          // The rest of a transparent run asks only for the source ahead: its own
          // destination is never read, and the processor's prefetch would not have the
          // source ready where the run ends.
          do s += 128, t += 128, Prefetch<true, false>(s, t, ahead);
          while (s + 96 <= lastGroup && Transparent(s, k));
          continue;
        }
        if (_mm256_testc_si256(_mm256_and_si256(_mm256_and_si256(s0, s1), _mm256_and_si256(s2, s3)), k.alphaBytes)) {
          if constexpr (!IsFull) {
            const uint8_t* e = FadedOpaqueRun(s, t, lastGroup, ahead, st.opacity);
            t += e - s, s = e;
            continue;
          }
          if (streams) {
            if (ends.OpaqueAsks(s, k)) Prefetch<false, true>(s, t, ahead);
            __m256i* line = reinterpret_cast<__m256i*>(t);
            _mm256_stream_si256(line, s0), _mm256_stream_si256(line + 1, s1);
            _mm256_stream_si256(line + 2, s2), _mm256_stream_si256(line + 3, s3);
          } else {
            Store8(t, s0, whole), Store8(t + 32, s1, whole), Store8(t + 64, s2, whole), Store8(t + 96, s3, whole);
          }
          s += 128, t += 128;
          continue;
        }
        const __m256i over = _mm256_or_si256(_mm256_or_si256(OverfullBytes(s0, k), OverfullBytes(s1, k)),
                                             _mm256_or_si256(OverfullBytes(s2, k), OverfullBytes(s3, k)));
        if (_mm256_testz_si256(over, over)) {
          if (Stream) Prefetch<false, true>(s, t, ahead);
          BlendGroup<IsFull>(s0, t, k, whole), BlendGroup<IsFull>(s1, t + 32, k, whole);
          BlendGroup<IsFull>(s2, t + 64, k, whole), BlendGroup<IsFull>(s3, t + 96, k, whole);
          s += 128, t += 128;
          continue;
        }
      }
      if (Avx2Group<IsFull>(s, t, k, whole) == Group::Overfull) break;
      s += 32, t += 32;
    }
    x = static_cast<int32_t>((s - src) / 4);
    if (x + 8 <= n) {
      at.x = x;
      at.stopped = 8;
      ok = false;
      break;
    }
    if (x < n && Avx2Group<IsFull>(src + 4 * x, d + 4 * x, k, FirstLanes(n - x)) == Group::Overfull) {
      at.x = x;
      at.stopped = n - x;
      ok = false;
      break;
    }
  }
  // The streamed lines reach memory before anything that follows reads them.
  if (Stream) _mm_sfence();
  _mm256_zeroupper();
  return ok;
}

template <bool IsFull, bool Stream = false>
void Avx2HostRows(const uint8_t* src, ptrdiff_t srcStride, uint8_t* d, ptrdiff_t dstStride, int32_t n, int32_t rows,
                  int32_t period, const BlendRowStyle& st) {
  Position at;
  while (!Avx2HostRect<IsFull, Stream>(src, srcStride, d, dstStride, n, rows, period, st, at)) {
    // The group with an overfull byte, in the plain loop.
    PlainRow<IsFull ? Case::ColourFull : Case::ColourFaded, 4>(src + at.row * srcStride + 4 * at.x,
                                                                 d + at.row * dstStride + 4 * at.x, at.stopped, st);
    at.x += at.stopped;
    if (at.x >= n) ++at.row, at.x = 0;
  }
}

// The most pixels of one run, whose byte offsets the vector loop keeps in 32 bits.
constexpr int64_t kLongestRun = INT32_MAX / 4;
#endif

}  // namespace

void BlendRows(SimdLevel level, int step, const uint8_t* src, ptrdiff_t srcStride, uint8_t* dst, ptrdiff_t dstStride,
               int32_t n, int32_t rows, const BlendRowStyle& st, BlendStores stores) {
  if (n <= 0 || rows <= 0) return;
  if (level > BestSimdLevel()) level = BestSimdLevel();
  const auto eachRow = [&](auto&& row) {
    for (int32_t r = 0; r < rows; ++r) row(src + r * srcStride, dst + r * dstStride);
  };
  if (step == 3 || level == SimdLevel::Plain || st.grey)
    return eachRow([&](const uint8_t* s, uint8_t* d) { step == 3 ? PlainRowFor<3>(s, d, n, st) : PlainRowFor<4>(s, d, n, st); });
  // The plain loop reads each source pixel after writing the ones before it, row after
  // row; a vector loop reads ahead. So when the source and destination share memory other
  // than pixel for pixel, the rows go one at a time and a row that overlaps its own
  // destination stays plain.
  const auto span = [&](const uint8_t* p, ptrdiff_t stride) {
    const uint8_t* last = p + (rows - 1) * stride;
    return std::pair{std::min(p, last), std::max(p, last) + 4 * static_cast<size_t>(n)};
  };
  const auto [s0, s1] = span(src, srcStride);
  const auto [d0, d1] = span(dst, dstStride);
  const bool shared = s0 < d1 && d0 < s1 && !(src == dst && srcStride == dstStride);
#if defined(__x86_64__)
  const bool full = st.opacity == 255;
  if (!shared && level == SimdLevel::Avx2) {
    if (stores == BlendStores::BySize)
      stores = static_cast<size_t>(n) * 4 * static_cast<size_t>(rows) >= kStreamingBlendBytes ? BlendStores::Streaming
                                                                                              : BlendStores::Cached;
    const auto rect = !full                              ? Avx2HostRows<false>
                      : stores == BlendStores::Streaming ? Avx2HostRows<true, true>
                                                         : Avx2HostRows<true>;
    // Rows that follow one another in memory on both sides, as those of a picture as wide
    // as its host, run as one: a row then starts and ends on part of a line only once.
    const ptrdiff_t row = 4 * static_cast<ptrdiff_t>(n);
    if (rows > 1 && srcStride == row && dstStride == row && static_cast<int64_t>(n) * rows <= kLongestRun)
      return rect(src, 0, dst, 0, n * rows, 1, n, st);
    return rect(src, srcStride, dst, dstStride, n, rows, n, st);
  }
  eachRow([&](const uint8_t* s, uint8_t* d) {
    const bool overlap = s != d && s < d + 4 * static_cast<size_t>(n) && d < s + 4 * static_cast<size_t>(n);
    if (overlap) PlainRowFor<4>(s, d, n, st);
    else if (level == SimdLevel::Avx2) (full ? Avx2HostRows<true> : Avx2HostRows<false>)(s, 0, d, 0, n, 1, n, st);
    else (full ? Sse2HostRow<true> : Sse2HostRow<false>)(s, d, n, st);
  });
#else
  eachRow([&](const uint8_t* s, uint8_t* d) { PlainRowFor<4>(s, d, n, st); });
#endif
}

void BlendRow(SimdLevel level, int step, const uint8_t* src, uint8_t* dst, int32_t n, const BlendRowStyle& st) {
  BlendRows(level, step, src, 0, dst, 0, n, 1, st);
}

}  // namespace imaging
