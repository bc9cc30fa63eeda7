// The JPEG encoder's fast sampling: the plain form's colour conversion, transform and
// quantisation, each lane of a vector doing one value's arithmetic in the plain form's
// order (no value is computed differently), and the symbol statistics counted as each
// block is made. A block is kept as its DC, its zigzag mask and its non-zero ACs.
#include <cstring>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "codecs/cpu_features.h"
#include "codecs/jpeg_values.h"
#include "codecs/jpeg_writer.h"

namespace codecs {
namespace {

using jpeg::DctPass;
using jpeg::ToYCbCr;

#if defined(__SSE2__)
inline void DctColumns4(float* d) {
  __m128 p[8];
  for (int32_t k = 0; k < 8; ++k) p[k] = _mm_load_ps(d + k * 8);
  DctPass(p);
  for (int32_t k = 0; k < 8; ++k) _mm_store_ps(d + k * 8, p[k]);
}

inline void Transpose8(float* d) {
  for (int32_t r = 0; r < 8; r += 4)
    for (int32_t c = r; c < 8; c += 4) {
      __m128 a0 = _mm_load_ps(d + (r + 0) * 8 + c), a1 = _mm_load_ps(d + (r + 1) * 8 + c);
      __m128 a2 = _mm_load_ps(d + (r + 2) * 8 + c), a3 = _mm_load_ps(d + (r + 3) * 8 + c);
      _MM_TRANSPOSE4_PS(a0, a1, a2, a3);
      if (r == c) {
        _mm_store_ps(d + (r + 0) * 8 + c, a0), _mm_store_ps(d + (r + 1) * 8 + c, a1);
        _mm_store_ps(d + (r + 2) * 8 + c, a2), _mm_store_ps(d + (r + 3) * 8 + c, a3);
        continue;
      }
      __m128 b0 = _mm_load_ps(d + (c + 0) * 8 + r), b1 = _mm_load_ps(d + (c + 1) * 8 + r);
      __m128 b2 = _mm_load_ps(d + (c + 2) * 8 + r), b3 = _mm_load_ps(d + (c + 3) * 8 + r);
      _MM_TRANSPOSE4_PS(b0, b1, b2, b3);
      _mm_store_ps(d + (c + 0) * 8 + r, a0), _mm_store_ps(d + (c + 1) * 8 + r, a1);
      _mm_store_ps(d + (c + 2) * 8 + r, a2), _mm_store_ps(d + (c + 3) * 8 + r, a3);
      _mm_store_ps(d + (r + 0) * 8 + c, b0), _mm_store_ps(d + (r + 1) * 8 + c, b1);
      _mm_store_ps(d + (r + 2) * 8 + c, b2), _mm_store_ps(d + (r + 3) * 8 + c, b3);
    }
}

// Eight opaque B, G, R, A pixels of a row as Y, Cb and Cr; false when one is not opaque.
inline bool ConvertRowSse2(const uint8_t* src, float* y, float* cb, float* cr) {
  const __m128i byte = _mm_set1_epi32(0xFF), alpha = _mm_set1_epi32(static_cast<int32_t>(0xFF000000u));
  bool opaque = true;
  for (int32_t half = 0; half < 2; ++half) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + half * 16));
    opaque = opaque && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(v, alpha), alpha)) == 0xFFFF;
    const __m128 b = _mm_cvtepi32_ps(_mm_and_si128(v, byte));
    const __m128 g = _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(v, 8), byte));
    const __m128 r = _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(v, 16), byte));
    __m128 vy, vcb, vcr;
    ToYCbCr(r, g, b, vy, vcb, vcr);
    _mm_store_ps(y + half * 4, vy);
    _mm_store_ps(cb + half * 4, vcb);
    _mm_store_ps(cr + half * 4, vcr);
  }
  return opaque;
}

#endif

#if defined(__x86_64__) || defined(__i386__)
#define QM_AVX2 [[gnu::target("avx2")]]
QM_AVX2 inline bool ConvertRowAvx2(const uint8_t* src, float* y, float* cb, float* cr) {
  const __m256i byte = _mm256_set1_epi32(0xFF), alpha = _mm256_set1_epi32(static_cast<int32_t>(0xFF000000u));
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
  const bool opaque = _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(v, alpha), alpha)) == -1;
  const __m256 b = _mm256_cvtepi32_ps(_mm256_and_si256(v, byte));
  const __m256 g = _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(v, 8), byte));
  const __m256 r = _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(v, 16), byte));
  __m256 vy, vcb, vcr;
  ToYCbCr(r, g, b, vy, vcb, vcr);
  _mm256_store_ps(y, vy);
  _mm256_store_ps(cb, vcb);
  _mm256_store_ps(cr, vcr);
  return opaque;
}

QM_AVX2 inline void Transpose8x8(__m256* r) {
  const __m256 t0 = _mm256_unpacklo_ps(r[0], r[1]), t1 = _mm256_unpackhi_ps(r[0], r[1]);
  const __m256 t2 = _mm256_unpacklo_ps(r[2], r[3]), t3 = _mm256_unpackhi_ps(r[2], r[3]);
  const __m256 t4 = _mm256_unpacklo_ps(r[4], r[5]), t5 = _mm256_unpackhi_ps(r[4], r[5]);
  const __m256 t6 = _mm256_unpacklo_ps(r[6], r[7]), t7 = _mm256_unpackhi_ps(r[6], r[7]);
  const __m256 s0 = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(1, 0, 1, 0));
  const __m256 s1 = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(3, 2, 3, 2));
  const __m256 s2 = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(1, 0, 1, 0));
  const __m256 s3 = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(3, 2, 3, 2));
  const __m256 s4 = _mm256_shuffle_ps(t4, t6, _MM_SHUFFLE(1, 0, 1, 0));
  const __m256 s5 = _mm256_shuffle_ps(t4, t6, _MM_SHUFFLE(3, 2, 3, 2));
  const __m256 s6 = _mm256_shuffle_ps(t5, t7, _MM_SHUFFLE(1, 0, 1, 0));
  const __m256 s7 = _mm256_shuffle_ps(t5, t7, _MM_SHUFFLE(3, 2, 3, 2));
  r[0] = _mm256_permute2f128_ps(s0, s4, 0x20);
  r[1] = _mm256_permute2f128_ps(s1, s5, 0x20);
  r[2] = _mm256_permute2f128_ps(s2, s6, 0x20);
  r[3] = _mm256_permute2f128_ps(s3, s7, 0x20);
  r[4] = _mm256_permute2f128_ps(s0, s4, 0x31);
  r[5] = _mm256_permute2f128_ps(s1, s5, 0x31);
  r[6] = _mm256_permute2f128_ps(s2, s6, 0x31);
  r[7] = _mm256_permute2f128_ps(s3, s7, 0x31);
}
#endif

}  // namespace

bool cJPGWriter::UsesFastForm() const {
  if (form_ == Form::kPlain) return false;
  for (const Component& c : comps_)
    if (c.h != 1 || c.v != 1) return false;
  return true;
}

void cJPGWriter::SampleImageFast(const Host& host, uint32_t fill) {
  precision_ = 8;
  height_ = host.Height();
  width_ = host.Width();
  const int32_t blocksWide = (width_ + 7) / 8, blocksHigh = (height_ + 7) / 8;
  const size_t blocks = static_cast<size_t>(blocksWide) * static_cast<size_t>(blocksHigh);
  for (Component& c : comps_) {
    c.coef.Reset(0);
    c.writePos = 0;
    c.dc.Reset(blocks);
    c.nonZero.Reset(blocks);
    c.ac.Reset(blocks * 63);  // room for every AC; the pages of the zeros left out stay untouched
    c.acCount = 0;
  }
  for (int32_t i = 0; i < 3; ++i) {
    dcCount_[i].fill(0);
    acCount_[i].fill(0);
    dcPred_[i] = 0;
  }
  avx2_ = form_ == Form::kBest && CpuHasAvx2();
  const uint8_t fillBGR[3] = {static_cast<uint8_t>(fill >> 16), static_cast<uint8_t>(fill >> 8),
                              static_cast<uint8_t>(fill)};
  const uint8_t* bits = host.BitsPointer();
  const int32_t scan = host.scanWidth();
  alignas(32) int16_t values[64];
  size_t block = 0;
  for (int32_t y = 0; y < blocksHigh * 8; y += 8)
    for (int32_t x = 0; x < blocksWide * 8; x += 8, ++block) {
      ConvertBlock(bits, scan, x, y, fillBGR);
      for (int32_t i = 0; i < static_cast<int32_t>(comps_.size()); ++i) {
        const uint64_t stored = avx2_ ? TransformBlockAvx2(comps_[i], i, values) : TransformBlockSse2(comps_[i], i, values);
        StoreBlock(comps_[i], block, i, values, stored);
      }
    }
  counted_ = true;
}

// The working blocks of one block of the picture: eight opaque pixels of a row at a time
// inside the picture; the plain reading of the strip (edges repeated, alpha over the fill
// colour) elsewhere.
void cJPGWriter::ConvertBlock(const uint8_t* bits, int32_t scan, int32_t x, int32_t y, const uint8_t fill[3]) {
  if (x + 8 <= width_ && y + 8 <= height_) {
    if (avx2_) {
      if (ConvertOpaqueAvx2(bits, scan, x, y)) return;
    } else {
#if defined(__SSE2__)
      bool opaque = true;
      for (int32_t k = 0; k < 8 && opaque; ++k) {
        const uint8_t* src = bits + static_cast<size_t>(height_ - 1 - y - k) * scan + static_cast<size_t>(x) * 4;
        _mm_prefetch(reinterpret_cast<const char*>(src + 256), _MM_HINT_T0);  // as in ConvertOpaqueAvx2
        opaque = ConvertRowSse2(src, blocks_[0] + k * 8, blocks_[1] + k * 8, blocks_[2] + k * 8);
      }
      if (opaque) return;
#endif
    }
  }
  uint8_t strip[8][24];
  ReadStripRGB(bits, scan, x, y, fill, strip);
  ConvertStrip(strip, true);
}

#if defined(__x86_64__) || defined(__i386__)
QM_AVX2 bool cJPGWriter::ConvertOpaqueAvx2(const uint8_t* bits, int32_t scan, int32_t x, int32_t y) {
  bool opaque = true;
  for (int32_t k = 0; k < 8; ++k) {
    const uint8_t* src = bits + static_cast<size_t>(height_ - 1 - y - k) * scan + static_cast<size_t>(x) * 4;
    // Eight rows are read side by side, more streams than the processor follows by itself:
    // ask for each row's bytes a few blocks ahead.
    _mm_prefetch(reinterpret_cast<const char*>(src + 256), _MM_HINT_T0);
    opaque = ConvertRowAvx2(src, blocks_[0] + k * 8, blocks_[1] + k * 8, blocks_[2] + k * 8) && opaque;
  }
  return opaque;
}
#else
bool cJPGWriter::ConvertOpaqueAvx2(const uint8_t*, int32_t, int32_t, int32_t) { return false; }
#endif

// The transform's rows pass leaves the block transposed (value (row, column) at column * 8
// + row); the divisors are laid out to match. Gives the mask of non-zero values in that
// order (the DC left out).
uint64_t cJPGWriter::TransformBlockSse2(const Component& comp, int32_t index, int16_t* out) {
  float* d = blocks_[index];
  const float* divisors = transposedDivisors_[comp.tq];
#if defined(__SSE2__)
  DctColumns4(d);
  DctColumns4(d + 4);
  Transpose8(d);
  DctColumns4(d);
  DctColumns4(d + 4);
  const __m128 low = _mm_set1_ps(32767.5f), high = _mm_set1_ps(-32768.5f);
  __m128 outside = _mm_setzero_ps();
  for (int32_t p = 0; p < 64; p += 8) {
    const __m128 a = _mm_mul_ps(_mm_load_ps(divisors + p), _mm_load_ps(d + p));
    const __m128 b = _mm_mul_ps(_mm_load_ps(divisors + p + 4), _mm_load_ps(d + p + 4));
    outside = _mm_or_ps(outside, _mm_or_ps(_mm_cmpnlt_ps(a, low), _mm_cmpngt_ps(a, high)));
    outside = _mm_or_ps(outside, _mm_or_ps(_mm_cmpnlt_ps(b, low), _mm_cmpngt_ps(b, high)));
    _mm_store_si128(reinterpret_cast<__m128i*>(out + p), _mm_packs_epi32(_mm_cvtps_epi32(a), _mm_cvtps_epi32(b)));
  }
  // A value near or beyond the 16-bit range: the plain conversion decides (and raises).
  if (_mm_movemask_ps(outside) != 0)
    for (int32_t p = 0; p < 64; ++p) out[p] = jpeg::ToInt16(divisors[p] * d[p]);
  return jpeg::NonZeroMask(out);
#else
  // Without vectors the plain transform, transposed into the stored order.
  ForwardDCT(d);
  uint64_t stored = 0;
  for (int32_t p = 0; p < 64; ++p) {
    out[p] = jpeg::ToInt16(divisors[p] * d[(p % 8) * 8 + p / 8]);
    if (p != 0 && out[p] != 0) stored |= uint64_t{1} << p;
  }
  return stored;
#endif
}

#if defined(__x86_64__) || defined(__i386__)
QM_AVX2 uint64_t cJPGWriter::TransformBlockAvx2(const Component& comp, int32_t index, int16_t* out) {
  const float* d = blocks_[index];
  const float* divisors = transposedDivisors_[comp.tq];
  __m256 v[8];
  for (int32_t k = 0; k < 8; ++k) v[k] = _mm256_load_ps(d + k * 8);
  DctPass(v);
  Transpose8x8(v);
  DctPass(v);
  const __m256 low = _mm256_set1_ps(32767.5f), high = _mm256_set1_ps(-32768.5f);
  __m256 outside = _mm256_setzero_ps();
  __m256 product[8];
  for (int32_t k = 0; k < 8; ++k) {
    product[k] = _mm256_mul_ps(_mm256_load_ps(divisors + k * 8), v[k]);
    outside = _mm256_or_ps(outside, _mm256_or_ps(_mm256_cmp_ps(product[k], low, _CMP_NLT_UQ),
                                                 _mm256_cmp_ps(product[k], high, _CMP_NGT_UQ)));
    const __m256i q = _mm256_cvtps_epi32(product[k]);
    _mm_store_si128(reinterpret_cast<__m128i*>(out + k * 8),
                    _mm_packs_epi32(_mm256_castsi256_si128(q), _mm256_extracti128_si256(q, 1)));
  }
  // A value near or beyond the 16-bit range: the plain conversion decides (and raises).
  if (_mm256_movemask_ps(outside) != 0) {
    alignas(32) float p[64];
    for (int32_t k = 0; k < 8; ++k) _mm256_store_ps(p + k * 8, product[k]);
    for (int32_t k = 0; k < 64; ++k) out[k] = jpeg::ToInt16(p[k]);
  }
  uint64_t zeros = 0;
  const __m256i zero = _mm256_setzero_si256();
  for (int32_t k = 0; k < 64; k += 32) {
    const __m256i a = _mm256_cmpeq_epi16(_mm256_load_si256(reinterpret_cast<const __m256i*>(out + k)), zero);
    const __m256i b = _mm256_cmpeq_epi16(_mm256_load_si256(reinterpret_cast<const __m256i*>(out + k + 16)), zero);
    // packs interleaves the two halves of each: put the words back in order.
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packs_epi16(a, b), _MM_SHUFFLE(3, 1, 2, 0));
    zeros |= static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(packed))) << k;
  }
  return ~zeros & ~uint64_t{1};
}
#else
uint64_t cJPGWriter::TransformBlockAvx2(const Component& comp, int32_t index, int16_t* out) {
  return TransformBlockSse2(comp, index, out);
}
#endif

// Keeps a block as its DC, its zigzag mask and its non-zero ACs, and counts its symbols as
// the plain statistics take them: the DC difference from the previous block of the
// component (blocks go in storage order, which is the scan's order when every component is
// 1 x 1), then the AC run and size symbols, ZRL and EOB.
void cJPGWriter::StoreBlock(Component& comp, size_t block, int32_t index, const int16_t* values, uint64_t stored) {
  uint64_t mask = 0;
  for (int32_t b = 0; b < 8; ++b) mask |= zigzagBits_[static_cast<size_t>(b) * 256 + (stored >> (8 * b) & 0xFF)];
  comp.nonZero[block] = mask;
  comp.dc[block] = values[0];
  ++dcCount_[index][jpeg::Category(values[0] - dcPred_[index])];
  dcPred_[index] = values[0];
  std::array<int32_t, 257>& counts = acCount_[index];
  int16_t* ac = comp.ac.data() + comp.acCount;
  int32_t last = 0;
  for (; mask != 0; mask &= mask - 1) {
    const int32_t k = __builtin_ctzll(mask);
    const int32_t run = k - last - 1;
    const int16_t v = values[storeOf_[k]];
    *ac++ = v;
    counts[0xF0] += run >> 4;
    ++counts[(run & 15) * 16 + jpeg::Category(v)];
    last = k;
  }
  if (last != 63) ++counts[0];
  comp.acCount = static_cast<size_t>(ac - comp.ac.data());
}

}  // namespace codecs
