#include "imaging/rotate_rows.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace imaging {
namespace {

const uint8_t* At(const Rotation& t, int32_t x, int32_t row) {
  return t.bits + (static_cast<size_t>(row) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 4;
}

double X(const Rotation& t, int32_t c, double v) {
  const double u = c - t.ox - t.cx;
  return t.cx + (u * t.cosT + v * t.sinT) / t.xScale;
}

double Y(const Rotation& t, int32_t c, double v) {
  const double u = c - t.ox - t.cx;
  return t.cy + (v * t.cosT - u * t.sinT) / t.yScale;
}

// Bilinear sample at (x, y) over the rectangle with last column R and top row T: the four
// weighted pixels summed row by row, column by column, a factor of exactly 0 not read.
void Bilinear(const Rotation& t, double x, double y, int32_t R, int32_t T, uint8_t out[4]) {
  const double fxi = std::floor(x), fyi = std::floor(y);
  const int32_t xi = static_cast<int32_t>(fxi), yi = static_cast<int32_t>(fyi);
  const double fx = x - fxi, fy = y - fyi;
  double h[2] = {1.0, 0.0}, v[2] = {1.0, 0.0};
  if (xi < R) { h[0] = 1.0 - fx; h[1] = fx; }
  if (yi < T) { v[0] = 1.0 - fy; v[1] = fy; }
  double sum[4] = {0, 0, 0, 0};
  for (int r = 0; r < 2; ++r) {
    if (v[r] == 0) continue;
    for (int c = 0; c < 2; ++c) {
      if (h[c] == 0) continue;
      const uint8_t* p = At(t, xi + c, yi + r);
      const double f = h[c] * v[r];
      for (int k = 0; k < 4; ++k) sum[k] += p[k] * f;
    }
  }
  for (int k = 0; k < 4; ++k) out[k] = static_cast<uint8_t>(std::floor(sum[k]));
}

// Square pixel c of the row at height v, whose position (x, y) lies inside the rectangle.
inline void SamplePixel(const Rotation& t, int32_t c, double x, double y, uint8_t* out) {
  if (!t.bilinear) std::memcpy(out + 4 * static_cast<size_t>(c), At(t, static_cast<int32_t>(std::floor(x)), static_cast<int32_t>(std::floor(y))), 4);
  else Bilinear(t, x, y, t.right - 1, t.top - 1, out + 4 * static_cast<size_t>(c));
}

// Columns first .. end - 1 of the row at height v, every one inside the rectangle. Both
// loops work on a copy of their own, which the byte stores cannot alias: its numbers stay
// in registers.
void PlainPixels(const Rotation& shared, double v, int32_t first, int32_t end, uint8_t* out) {
  const Rotation t = shared;
  for (int32_t c = first; c < end; ++c) SamplePixel(t, c, X(t, c, v), Y(t, c, v), out);
}

// The reference: every pixel of the row tested against the rectangle.
void PlainRow(const Rotation& shared, double v, uint8_t* out) {
  const Rotation t = shared;
  std::memset(out, 0, static_cast<size_t>(t.n) * 4);
  for (int32_t c = 0; c < t.n; ++c) {
    const double x = X(t, c, v), y = Y(t, c, v);
    if (x < t.left || x >= t.right || y < t.bottom || y >= t.top) continue;
    SamplePixel(t, c, x, y, out);
  }
}

// Columns first .. end - 1 of a square row.
struct ColumnSpan {
  int32_t first = 0, end = 0;
};

// The first column in 0 .. n at which `reached` holds, for a test that fails and then holds
// along the row (n when it never holds). The walk from the guess makes the answer exact
// whatever the guess; a good guess makes the walk a step or two.
template <class Test>
int32_t FirstWhere(double guess, int32_t n, Test reached) {
  int32_t c = guess >= 0 ? (guess < n ? static_cast<int32_t>(guess) : n) : 0;
  if (c < n && reached(c)) {
    while (c > 0 && reached(c - 1)) --c;
  } else {
    while (c < n && !reached(c)) ++c;
  }
  return c;
}

// The run of columns where lo <= p(c) < hi, for a position that rises along the row when
// slope > 0, falls when slope < 0 and stays put when slope is 0 (NaN positions are never
// inside). at(b) guesses the column where the position reaches b.
template <class Position, class Guess>
ColumnSpan Run(int32_t n, double slope, double lo, double hi, Position p, Guess at) {
  if (slope > 0)
    return {FirstWhere(at(lo), n, [&](int32_t c) { return p(c) >= lo; }),
            FirstWhere(at(hi), n, [&](int32_t c) { return p(c) >= hi; })};
  if (slope < 0)
    return {FirstWhere(at(hi), n, [&](int32_t c) { return p(c) < hi; }),
            FirstWhere(at(lo), n, [&](int32_t c) { return p(c) < lo; })};
  const double here = p(0);
  return here >= lo && here < hi ? ColumnSpan{0, n} : ColumnSpan{0, 0};
}

// The columns of square row `row` whose positions lie inside the rectangle: exactly those
// the plain loop draws.
ColumnSpan InsideColumns(const Rotation& t, int32_t row) {
  const double v = row - t.oy - t.cy;
  const double base = static_cast<double>(t.ox) + t.cx;
  // x = b where u cos = (b - cx) xScale - v sin; y = b where u sin = v cos - (b - cy) yScale.
  const ColumnSpan xs = Run(
      t.n, t.cosT / t.xScale, t.left, t.right, [&](int32_t c) { return X(t, c, v); },
      [&](double b) { return base + ((b - t.cx) * t.xScale - v * t.sinT) / t.cosT; });
  const ColumnSpan ys = Run(
      t.n, -t.sinT / t.yScale, t.bottom, t.top, [&](int32_t c) { return Y(t, c, v); },
      [&](double b) { return base + (v * t.cosT - (b - t.cy) * t.yScale) / t.sinT; });
  const int32_t first = std::max(xs.first, ys.first);
  return {first, std::max(first, std::min(xs.end, ys.end))};
}

#if defined(__x86_64__)
// Without "fma" in the target no multiply and add are fused: every operation rounds as
// the plain loop's does.
#define QM_AVX2 __attribute__((target("avx2")))

// The four channels of one pixel as doubles.
QM_AVX2 inline __m256d Widen(const uint8_t* p) { return _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_loadu_si32(p))); }

// Four columns' positions, from their whole u (exact in doubles), as the plain loop forms them.
struct Avx2Positions {
  __m256d cosT, sinT, xScale, yScale, cx, cy, vSin, vCos;
  QM_AVX2 Avx2Positions(const Rotation& t, double v)
      : cosT(_mm256_set1_pd(t.cosT)), sinT(_mm256_set1_pd(t.sinT)), xScale(_mm256_set1_pd(t.xScale)),
        yScale(_mm256_set1_pd(t.yScale)), cx(_mm256_set1_pd(t.cx)), cy(_mm256_set1_pd(t.cy)),
        vSin(_mm256_set1_pd(v * t.sinT)), vCos(_mm256_set1_pd(v * t.cosT)) {}
  QM_AVX2 __m256d X(__m256d u) const {
    return _mm256_add_pd(cx, _mm256_div_pd(_mm256_add_pd(_mm256_mul_pd(u, cosT), vSin), xScale));
  }
  QM_AVX2 __m256d Y(__m256d u) const {
    return _mm256_add_pd(cy, _mm256_div_pd(_mm256_sub_pd(vCos, _mm256_mul_pd(u, sinT)), yScale));
  }
};

// u of columns c .. c + 3.
QM_AVX2 inline __m256d FourU(const Rotation& t, int32_t c) {
  return _mm256_add_pd(_mm256_set1_pd(c - t.ox - t.cx), _mm256_set_pd(3, 2, 1, 0));
}

QM_AVX2 void Avx2Nearest(const Rotation& t, double v, int32_t first, int32_t end, uint8_t* out) {
  const Avx2Positions pos(t, v);
  const __m128i width = _mm_set1_epi32(t.width);
  const int* bits = reinterpret_cast<const int*>(t.bits);
  int32_t c = first;
  for (; c + 4 <= end; c += 4) {
    const __m256d u = FourU(t, c);
    const __m128i xi = _mm256_cvttpd_epi32(_mm256_floor_pd(pos.X(u)));
    const __m128i yi = _mm256_cvttpd_epi32(_mm256_floor_pd(pos.Y(u)));
    const __m128i index = _mm_add_epi32(_mm_mullo_epi32(yi, width), xi);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * static_cast<size_t>(c)), _mm_i32gather_epi32(bits, index, 4));
  }
  PlainPixels(t, v, c, end, out);
}

// The source pixels of four square pixels, pixel j's in lane j: their factors and byte
// offsets. With Pairs the right pixel of each row is read with the left one, at o00 and
// o10, and o01, o11 go unused.
template <bool Pairs>
struct Corners {
  __m256d f00, f01, f10, f11;
  __m128i o00, o01, o10, o11;
  // Pixel J's channels, each the sum of its four weighted source bytes, truncated.
  template <int J>
  QM_AVX2 __m128i Sample(const uint8_t* bits) const {
    constexpr int spread = J * 0x55;
    __m256d p00, p01, p10, p11;
    if constexpr (Pairs) {
      const __m256i w0 = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bits + _mm_extract_epi32(o00, J))));
      const __m256i w1 = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bits + _mm_extract_epi32(o10, J))));
      p00 = _mm256_cvtepi32_pd(_mm256_castsi256_si128(w0)), p01 = _mm256_cvtepi32_pd(_mm256_extracti128_si256(w0, 1));
      p10 = _mm256_cvtepi32_pd(_mm256_castsi256_si128(w1)), p11 = _mm256_cvtepi32_pd(_mm256_extracti128_si256(w1, 1));
    } else {
      p00 = Widen(bits + _mm_extract_epi32(o00, J)), p01 = Widen(bits + _mm_extract_epi32(o01, J));
      p10 = Widen(bits + _mm_extract_epi32(o10, J)), p11 = Widen(bits + _mm_extract_epi32(o11, J));
    }
    __m256d sum = _mm256_mul_pd(p00, _mm256_permute4x64_pd(f00, spread));
    sum = _mm256_add_pd(sum, _mm256_mul_pd(p01, _mm256_permute4x64_pd(f01, spread)));
    sum = _mm256_add_pd(sum, _mm256_mul_pd(p10, _mm256_permute4x64_pd(f10, spread)));
    sum = _mm256_add_pd(sum, _mm256_mul_pd(p11, _mm256_permute4x64_pd(f11, spread)));
    return _mm256_cvttpd_epi32(sum);
  }
};

// The bilinear sample of four square pixels at a time. Each channel's sum is formed in the
// plain loop's order, top-left, top-right, bottom-left, bottom-right; a term whose factor
// is 0 is +0 here where the plain loop leaves it out, and adding +0 to a sum of
// non-negative terms changes nothing. Pixels are read only inside the rectangle.
//
// With Pairs (a rectangle at least two columns wide) each row's two pixels come in one
// 8-byte read from column xi, or at the last column from the one before it: there the
// left pixel gets the factor 0 and the right one, the last column itself, takes the
// whole row factor, as the plain loop's single column does. Without Pairs the last
// column's neighbour is the column itself, with the factor 0.
template <bool Pairs>
QM_AVX2 void Avx2Bilinear(const Rotation& t, double v, int32_t first, int32_t end, uint8_t* out) {
  const Avx2Positions pos(t, v);
  const __m256d one = _mm256_set1_pd(1.0);
  const __m256d lastX = _mm256_set1_pd(t.right - 1), lastY = _mm256_set1_pd(t.top - 1);
  const __m128i lastXi = _mm_set1_epi32(t.right - 1), lastYi = _mm_set1_epi32(t.top - 1);
  const __m128i width = _mm_set1_epi32(t.width), oneI = _mm_set1_epi32(1);
  int32_t c = first;
  for (; c + 4 <= end; c += 4) {
    const __m256d u = FourU(t, c);
    const __m256d x = pos.X(u), y = pos.Y(u);
    const __m256d fxi = _mm256_floor_pd(x), fyi = _mm256_floor_pd(y);
    const __m256d fx = _mm256_sub_pd(x, fxi), fy = _mm256_sub_pd(y, fyi);
    const __m256d inX = _mm256_cmp_pd(fxi, lastX, _CMP_LT_OQ), inY = _mm256_cmp_pd(fyi, lastY, _CMP_LT_OQ);
    // The column factors of the two pixels taken from each row.
    __m256d hl, hr;
    if constexpr (Pairs) hl = _mm256_and_pd(inX, _mm256_sub_pd(one, fx)), hr = _mm256_blendv_pd(one, fx, inX);
    else hl = _mm256_blendv_pd(one, _mm256_sub_pd(one, fx), inX), hr = _mm256_and_pd(inX, fx);
    const __m256d v0 = _mm256_blendv_pd(one, _mm256_sub_pd(one, fy), inY), v1 = _mm256_and_pd(inY, fy);
    const __m128i xi = _mm256_cvttpd_epi32(fxi), yi = _mm256_cvttpd_epi32(fyi);
    const __m128i y1 = _mm_min_epi32(_mm_add_epi32(yi, oneI), lastYi);
    const __m128i row0 = _mm_mullo_epi32(yi, width), row1 = _mm_mullo_epi32(y1, width);
    const __m128i x0 = Pairs ? _mm_add_epi32(xi, _mm_cmpeq_epi32(xi, lastXi)) : xi;
    const __m128i x1 = _mm_min_epi32(_mm_add_epi32(xi, oneI), lastXi);
    const Corners<Pairs> k{_mm256_mul_pd(hl, v0), _mm256_mul_pd(hr, v0), _mm256_mul_pd(hl, v1), _mm256_mul_pd(hr, v1),
                           _mm_slli_epi32(_mm_add_epi32(row0, x0), 2), _mm_slli_epi32(_mm_add_epi32(row0, x1), 2),
                           _mm_slli_epi32(_mm_add_epi32(row1, x0), 2), _mm_slli_epi32(_mm_add_epi32(row1, x1), 2)};
    const __m128i q0 = k.template Sample<0>(t.bits), q1 = k.template Sample<1>(t.bits);
    const __m128i q2 = k.template Sample<2>(t.bits), q3 = k.template Sample<3>(t.bits);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * static_cast<size_t>(c)),
                     _mm_packus_epi16(_mm_packus_epi32(q0, q1), _mm_packus_epi32(q2, q3)));
  }
  PlainPixels(t, v, c, end, out);
}
#endif

}  // namespace

void RotateSquare(SimdLevel level, const Rotation& t, uint8_t* square) {
  const auto rowBytes = [&](int32_t row) { return square + static_cast<size_t>(row) * static_cast<size_t>(t.n) * 4; };
  if (level == SimdLevel::Plain) {
    for (int32_t row = 0; row < t.n; ++row) PlainRow(t, row - t.oy - t.cy, rowBytes(row));
    return;
  }
  void (*sample)(const Rotation&, double, int32_t, int32_t, uint8_t*) = PlainPixels;
#if defined(__x86_64__)
  if (level >= SimdLevel::Avx2 && BestSimdLevel() >= SimdLevel::Avx2)
    sample = !t.bilinear ? Avx2Nearest : t.right - t.left > 1 ? Avx2Bilinear<true> : Avx2Bilinear<false>;
#endif
  for (int32_t row = 0; row < t.n; ++row) {
    const ColumnSpan s = InsideColumns(t, row);
    uint8_t* out = rowBytes(row);
    std::memset(out, 0, static_cast<size_t>(s.first) * 4);
    std::memset(out + 4 * static_cast<size_t>(s.end), 0, static_cast<size_t>(t.n - s.end) * 4);
    sample(t, row - t.oy - t.cy, s.first, s.end, out);
  }
}

}  // namespace imaging
