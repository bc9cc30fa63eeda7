#include "codecs/gif_nearest.h"

#include <algorithm>
#include <climits>
#include <cstring>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "codecs/cpu_features.h"

namespace codecs {
namespace {

inline uint32_t Channel(uint32_t v, int32_t k) { return (v >> (8 * k)) & 0xFF; }

// An entry's squared distance, shifted above its index: the least key is the nearest entry,
// and among equally near ones the lowest index.
inline uint32_t Key(uint32_t entry, uint32_t colour) {
  uint32_t d = 0;
  for (int32_t k = 0; k < 3; ++k) {
    const int32_t t = static_cast<int32_t>(Channel(entry, k)) - static_cast<int32_t>(Channel(colour, k));
    d += static_cast<uint32_t>(t * t);
  }
  return d << 8 | entry >> 24;
}

uint8_t FindInList(const uint32_t* list, uint32_t n, uint32_t colour) {
  uint32_t best = UINT32_MAX;
  for (uint32_t i = 0; i < n; ++i) best = std::min(best, Key(list[i], colour));
  return static_cast<uint8_t>(best);
}

// Entries from `begin` to n: each one's least squared distance to the box into least, the
// smallest greatest distance into bound.
void MeasureToBox(const uint32_t* from, size_t begin, size_t n, uint32_t corner, int32_t side, uint32_t* least,
                  uint32_t& bound) {
  for (size_t i = begin; i < n; ++i) {
    uint32_t l = 0, m = 0;
    for (int32_t k = 0; k < 3; ++k) {
      const int32_t v = static_cast<int32_t>(Channel(from[i], k)), lo = static_cast<int32_t>(Channel(corner, k));
      const int32_t hi = lo + side - 1;
      const int32_t below = std::max(lo - v, 0) + std::max(v - hi, 0);
      const int32_t far = std::max(v - lo, hi - v);
      l += static_cast<uint32_t>(below * below);
      m += static_cast<uint32_t>(far * far);
    }
    least[i] = l;
    bound = std::min(bound, m);
  }
}

uint32_t KeepWithin(const uint32_t* from, size_t n, const uint32_t* least, uint32_t bound, uint32_t* out) {
  uint32_t kept = 0;
  for (size_t i = 0; i < n; ++i)
    if (least[i] <= bound) out[kept++] = from[i];
  return kept;
}

// The candidates among `from` for the box of side `side` whose corner is `corner`: every
// entry whose least distance to the box is at most the smallest greatest distance of any
// entry. The nearest entry of each colour in the box, and all that tie with it, are among
// them (nearest <= that entry's distance <= its greatest distance to the box). Gives their
// number; out has room for n.
uint32_t SelectCandidates(const uint32_t* from, size_t n, uint32_t corner, int32_t side, uint32_t* out) {
  uint32_t least[256];
  uint32_t bound = UINT32_MAX;
  MeasureToBox(from, 0, n, corner, side, least, bound);
  return KeepWithin(from, n, least, bound, out);
}

#if defined(__x86_64__) || defined(__i386__)
// SelectCandidates eight entries at a time: the same distances in 32-bit lanes (squares by
// madd of values below 256 in the low halves), the same choice in the same order.
[[gnu::target("avx2")]] uint32_t SelectCandidatesAvx2(const uint32_t* from, size_t n, uint32_t corner, int32_t side,
                                                     uint32_t* out) {
  uint32_t least[256];
  __m256i bound8 = _mm256_set1_epi32(-1);
  const __m256i zero = _mm256_setzero_si256(), low = _mm256_set1_epi32(0xFF);
  __m256i lo[3], hi[3];
  for (int32_t k = 0; k < 3; ++k) {
    lo[k] = _mm256_set1_epi32(static_cast<int32_t>(Channel(corner, k)));
    hi[k] = _mm256_set1_epi32(static_cast<int32_t>(Channel(corner, k)) + side - 1);
  }
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i e = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
    __m256i l = zero, m = zero;
    for (int32_t k = 0; k < 3; ++k) {
      const __m256i v = _mm256_and_si256(_mm256_srli_epi32(e, 8 * k), low);
      const __m256i below = _mm256_add_epi32(_mm256_max_epi32(_mm256_sub_epi32(lo[k], v), zero),
                                             _mm256_max_epi32(_mm256_sub_epi32(v, hi[k]), zero));
      const __m256i far = _mm256_max_epi32(_mm256_sub_epi32(v, lo[k]), _mm256_sub_epi32(hi[k], v));
      l = _mm256_add_epi32(l, _mm256_madd_epi16(below, below));
      m = _mm256_add_epi32(m, _mm256_madd_epi16(far, far));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(least + i), l);
    bound8 = _mm256_min_epu32(bound8, m);
  }
  __m128i b4 = _mm_min_epu32(_mm256_castsi256_si128(bound8), _mm256_extracti128_si256(bound8, 1));
  b4 = _mm_min_epu32(b4, _mm_shuffle_epi32(b4, _MM_SHUFFLE(1, 0, 3, 2)));
  b4 = _mm_min_epu32(b4, _mm_shuffle_epi32(b4, _MM_SHUFFLE(2, 3, 0, 1)));
  uint32_t bound = static_cast<uint32_t>(_mm_cvtsi128_si32(b4));
  MeasureToBox(from, i, n, corner, side, least, bound);
  return KeepWithin(from, n, least, bound, out);
}
#endif

#if defined(__SSE2__)
// The keys of four candidates, the pixel given as 16-bit lanes R, G, B, 0 twice over:
// differences as 16-bit lanes, squares summed by pairs.
inline __m128i QuadKeys(const uint32_t* c, __m128i px) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i q = _mm_load_si128(reinterpret_cast<const __m128i*>(c));
  const __m128i qc = _mm_and_si128(q, _mm_set1_epi32(0x00FFFFFF));
  const __m128i dlo = _mm_sub_epi16(_mm_unpacklo_epi8(qc, zero), px);
  const __m128i dhi = _mm_sub_epi16(_mm_unpackhi_epi8(qc, zero), px);
  const __m128 slo = _mm_castsi128_ps(_mm_madd_epi16(dlo, dlo));  // r²+g², b² of candidates 0, 1
  const __m128 shi = _mm_castsi128_ps(_mm_madd_epi16(dhi, dhi));  // of candidates 2, 3
  const __m128i d = _mm_add_epi32(_mm_castps_si128(_mm_shuffle_ps(slo, shi, _MM_SHUFFLE(2, 0, 2, 0))),
                                  _mm_castps_si128(_mm_shuffle_ps(slo, shi, _MM_SHUFFLE(3, 1, 3, 1))));
  return _mm_or_si128(_mm_slli_epi32(d, 8), _mm_srli_epi32(q, 24));
}

// Keys are below 2^26: the signed comparison orders them.
inline __m128i Min32(__m128i a, __m128i b) {
  const __m128i less = _mm_cmplt_epi32(b, a);
  return _mm_or_si128(_mm_and_si128(less, b), _mm_andnot_si128(less, a));
}

inline uint8_t EightSse2(const uint32_t* c, uint32_t colour) {
  const __m128i px = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int32_t>(colour)), _mm_setzero_si128());
  __m128i key = Min32(QuadKeys(c, px), QuadKeys(c + 4, px));
  key = Min32(key, _mm_shuffle_epi32(key, _MM_SHUFFLE(1, 0, 3, 2)));
  key = Min32(key, _mm_shuffle_epi32(key, _MM_SHUFFLE(2, 3, 0, 1)));
  return static_cast<uint8_t>(_mm_cvtsi128_si32(key));
}
#else
inline uint8_t EightSse2(const uint32_t* c, uint32_t colour) { return FindInList(c, 8, colour); }
#endif

#if defined(__x86_64__) || defined(__i386__)
[[gnu::target("avx2")]] inline uint8_t EightAvx2(const uint32_t* c, uint32_t colour) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i q = _mm256_load_si256(reinterpret_cast<const __m256i*>(c));
  const __m256i qc = _mm256_and_si256(q, _mm256_set1_epi32(0x00FFFFFF));
  const __m256i px = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int32_t>(colour)), zero);
  const __m256i dlo = _mm256_sub_epi16(_mm256_unpacklo_epi8(qc, zero), px);  // candidates 0, 1 | 4, 5
  const __m256i dhi = _mm256_sub_epi16(_mm256_unpackhi_epi8(qc, zero), px);  // 2, 3 | 6, 7
  const __m256i d = _mm256_hadd_epi32(_mm256_madd_epi16(dlo, dlo), _mm256_madd_epi16(dhi, dhi));
  const __m256i key = _mm256_or_si256(_mm256_slli_epi32(d, 8), _mm256_srli_epi32(q, 24));
  __m128i k = _mm_min_epu32(_mm256_castsi256_si128(key), _mm256_extracti128_si256(key, 1));
  k = _mm_min_epu32(k, _mm_shuffle_epi32(k, _MM_SHUFFLE(1, 0, 3, 2)));
  k = _mm_min_epu32(k, _mm_shuffle_epi32(k, _MM_SHUFFLE(2, 3, 0, 1)));
  return static_cast<uint8_t>(_mm_cvtsi128_si32(k));
}
#endif

#if defined(__x86_64__) || defined(__i386__)
// The keys of one candidate for each of eight pixels (colours R, G, B, 0 in 32-bit lanes).
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i LaneKeys(__m256i candidates, __m256i pixels) {
  const __m256i redBlue = _mm256_set1_epi32(0x00FF00FF), low = _mm256_set1_epi32(0xFF);
  const __m256i rb = _mm256_sub_epi16(_mm256_and_si256(candidates, redBlue), _mm256_and_si256(pixels, redBlue));
  const __m256i g = _mm256_sub_epi16(_mm256_and_si256(_mm256_srli_epi32(candidates, 8), low),
                                     _mm256_and_si256(_mm256_srli_epi32(pixels, 8), low));
  const __m256i d = _mm256_add_epi32(_mm256_madd_epi16(rb, rb), _mm256_madd_epi16(g, g));
  return _mm256_or_si256(_mm256_slli_epi32(d, 8), _mm256_srli_epi32(candidates, 24));
}

// Four pixels' cells (eight aligned words each) turned to their candidates by number, a
// 4 x 4 turn in each half, the pixels given twice over: lanes 0-3 get the least key of
// candidates 0-3, lanes 4-7 of 4-7.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i LeastOfFour(const uint32_t* cells, const uint32_t* four,
                                                                      __m256i pixels) {
  const __m256i r0 = _mm256_load_si256(reinterpret_cast<const __m256i*>(cells + 8 * four[0]));
  const __m256i r1 = _mm256_load_si256(reinterpret_cast<const __m256i*>(cells + 8 * four[1]));
  const __m256i r2 = _mm256_load_si256(reinterpret_cast<const __m256i*>(cells + 8 * four[2]));
  const __m256i r3 = _mm256_load_si256(reinterpret_cast<const __m256i*>(cells + 8 * four[3]));
  const __m256i t0 = _mm256_unpacklo_epi32(r0, r1), t1 = _mm256_unpackhi_epi32(r0, r1);
  const __m256i t2 = _mm256_unpacklo_epi32(r2, r3), t3 = _mm256_unpackhi_epi32(r2, r3);
  __m256i best = LaneKeys(_mm256_unpacklo_epi64(t0, t2), pixels);
  best = _mm256_min_epu32(best, LaneKeys(_mm256_unpackhi_epi64(t0, t2), pixels));
  best = _mm256_min_epu32(best, LaneKeys(_mm256_unpacklo_epi64(t1, t3), pixels));
  return _mm256_min_epu32(best, LaneKeys(_mm256_unpackhi_epi64(t1, t3), pixels));
}

// The index bytes of eight keys, in lane order.
[[gnu::target("avx2"), gnu::always_inline]] inline void StoreIndices(__m256i keys, __m256i indexBytes, uint8_t* out) {
  const __m256i bytes = _mm256_shuffle_epi8(keys, indexBytes);
  const uint32_t lo = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm256_castsi256_si128(bytes)));
  const uint32_t hi = static_cast<uint32_t>(_mm256_extract_epi32(bytes, 4));
  std::memcpy(out, &lo, 4);
  std::memcpy(out + 4, &hi, 4);
}
#endif

}  // namespace

NearestPaletteEntry::NearestPaletteEntry(const int32_t* entries, int32_t count, Form form) : form_(form) {
  for (int32_t i = 0; i < count && i < 256; ++i)
    entries_.push_back((static_cast<uint32_t>(entries[i]) & 0xFFFFFFu) | static_cast<uint32_t>(i) << 24);
  if (entries_.empty()) form_ = Form::kPlain;
  if (form_ == Form::kBest && !CpuHasAvx2()) form_ = Form::kSse2;
  if (form_ == Form::kPlain) return;
  coarse_.resize(4 * 4 * 4);
  coarseBuilt_.assign(coarse_.size(), 0);
  middle_.resize(16 * 16 * 16);
  middleBuilt_.assign(middle_.size(), 0);
  for (uint32_t v = 0; v < 256; ++v) {
    uint32_t s = 0;
    for (int32_t bit = 0; bit < 5; ++bit) s |= ((v >> (3 + bit)) & 1u) << (3 * bit);
    spread_[v] = s;
  }
  state_.assign(size_t{1} << 15, kUnbuilt);
  cells_.reset(new Cell[size_t{1} << 15]);  // left unset: a cell's state tells when it is
}

uint8_t NearestPaletteEntry::FindPlain(uint32_t colour) const {
  return entries_.empty() ? 0 : FindInList(entries_.data(), static_cast<uint32_t>(entries_.size()), colour);
}

[[gnu::noinline]] uint8_t NearestPaletteEntry::FindLong(uint32_t colour) const {
  return FindInList(&long_[longAt_ + 1], long_[longAt_], colour);
}

uint32_t NearestPaletteEntry::Select(const uint32_t* from, size_t n, uint32_t corner, int32_t side, uint32_t* out) const {
#if defined(__x86_64__) || defined(__i386__)
  if (form_ == Form::kBest) return SelectCandidatesAvx2(from, n, corner, side, out);
#endif
  return SelectCandidates(from, n, corner, side, out);
}

const std::vector<uint32_t>& NearestPaletteEntry::CoarseCell(uint32_t colour) {
  const uint32_t cell = (colour >> 6 & 0x3) | (colour >> 12 & 0xC) | (colour >> 18 & 0x30);
  if (!coarseBuilt_[cell]) {
    uint32_t list[256];
    const uint32_t n = Select(entries_.data(), entries_.size(), colour & 0xC0C0C0u, 64, list);
    coarse_[cell].assign(list, list + n);
    coarseBuilt_[cell] = 1;
  }
  return coarse_[cell];
}

// A cell lies inside one coarser cell, so its candidates are among the coarser ones.
const std::vector<uint32_t>& NearestPaletteEntry::MiddleCell(uint32_t colour) {
  const uint32_t cell = (colour >> 4 & 0xF) | (colour >> 8 & 0xF0) | (colour >> 12 & 0xF00);
  if (!middleBuilt_[cell]) {
    const std::vector<uint32_t>& coarse = CoarseCell(colour);
    uint32_t list[256];
    const uint32_t n = Select(coarse.data(), coarse.size(), colour & 0xF0F0F0u, 16, list);
    middle_[cell].assign(list, list + n);
    middleBuilt_[cell] = 1;
  }
  return middle_[cell];
}

// Out of line: the row loops are flattened, and this is their rare path.
[[gnu::noinline]] uint32_t NearestPaletteEntry::BuildCell(uint32_t colour, uint32_t cell) {
  const std::vector<uint32_t>& middle = MiddleCell(colour);
  uint32_t list[256];
  const uint32_t n = Select(middle.data(), middle.size(), colour & 0xF8F8F8u, 8, list);
  Cell& c = cells_[cell];
  if (n <= 8) {
    for (uint32_t i = 0; i < 8; ++i) c.c[i] = list[i < n ? i : 0];
    state_[cell] = kEight;
  } else {
    c.c[0] = static_cast<uint32_t>(long_.size());
    long_.push_back(n);
    long_.insert(long_.end(), list, list + n);
    state_[cell] = kLongList;
  }
  return state_[cell];
}

[[gnu::always_inline]] inline const NearestPaletteEntry::Cell* NearestPaletteEntry::CellOf(uint32_t colour) {
  const uint32_t cell = spread_[colour & 0xFF] | spread_[colour >> 8 & 0xFF] << 1 | spread_[colour >> 16] << 2;
  uint32_t state = state_[cell];
  if (state != kEight) {
    if (state == kUnbuilt) state = BuildCell(colour, cell);
    if (state == kLongList) {
      longAt_ = cells_[cell].c[0];
      return nullptr;
    }
  }
  // A cell of fewer candidates still measures all eight: a branch on their number costs
  // more than the measuring.
  return &cells_[cell];
}

uint8_t NearestPaletteEntry::Find(int32_t colourValue) {
  const uint32_t colour = static_cast<uint32_t>(colourValue) & 0xFFFFFFu;
  if (form_ == Form::kPlain) return FindPlain(colour);
  const Cell* cell = CellOf(colour);
  if (cell == nullptr) return FindLong(colour);
#if defined(__x86_64__) || defined(__i386__)
  if (form_ == Form::kBest) return EightAvx2(cell->c, colour);
#endif
  return EightSse2(cell->c, colour);
}

void NearestPaletteEntry::FindRow(const int32_t* colours, int32_t n, uint8_t transparentIndex, uint8_t* out) {
  const uint32_t* words = reinterpret_cast<const uint32_t*>(colours);
  if (form_ == Form::kBest) return RowAvx2(words, n, transparentIndex, out);
  if (form_ == Form::kSse2) return RowSse2(words, n, transparentIndex, out);
  int32_t last = -1;
  uint8_t index = transparentIndex;
  for (int32_t x = 0; x < n; ++x) {
    if (colours[x] != last) last = colours[x], index = last == -1 ? transparentIndex : FindPlain(last & 0xFFFFFF);
    out[x] = index;
  }
}

// The alpha is tested on the way through the row: a pass of its own would read the
// picture once more.
bool NearestPaletteEntry::FindPixels(const uint32_t* pixels, int32_t n, uint8_t* out) {
  if (form_ == Form::kBest) return PixelsAvx2(pixels, n, out);
  if (form_ == Form::kSse2) return PixelsSse2(pixels, n, out);
  uint32_t all = 0xFFFFFFFFu;
  for (int32_t x = 0; x < n; ++x) {
    all &= pixels[x];
    out[x] = FindPlain(__builtin_bswap32(pixels[x]) >> 8);
  }
  return all >= 0xFF000000u;
}

// The row loop of the vector forms: one colour after another, runs looked up once.
// kPixels: opaque B, G, R, A words, their colour R | G << 8 | B << 16 (bytes reversed, the
// alpha shifted out); else colour matrix values, -1 for a transparent pixel.
template <bool kPixels, uint8_t (*kMeasure)(const uint32_t*, uint32_t)>
inline uint32_t NearestPaletteEntry::RowLoop(const uint32_t* words, int32_t n, uint8_t transparentIndex, uint8_t* out) {
  uint32_t last = kPixels ? 0 : 0xFFFFFFFFu;
  uint8_t index = transparentIndex;  // an opaque pixel never equals the first last
  uint32_t all = 0xFFFFFFFFu;
  for (int32_t x = 0; x < n; ++x) {
    const uint32_t v = words[x];
    if (kPixels) all &= v;
    if (v != last) {
      last = v;
      const bool clear = !kPixels && v == 0xFFFFFFFFu;
      const uint32_t colour = kPixels ? __builtin_bswap32(v) >> 8 : v & 0xFFFFFFu;
      const Cell* cell = clear ? nullptr : CellOf(colour);
      index = clear ? transparentIndex : cell ? kMeasure(cell->c, colour) : FindLong(colour);
    }
    out[x] = index;
  }
  return all;
}

// The entries of the two vector forms (plain members: a target on a member template is not
// kept), each with the loop flattened into it.
[[gnu::flatten]] void NearestPaletteEntry::RowSse2(const uint32_t* words, int32_t n, uint8_t transparentIndex,
                                                   uint8_t* out) {
  RowLoop<false, EightSse2>(words, n, transparentIndex, out);
}
[[gnu::flatten]] bool NearestPaletteEntry::PixelsSse2(const uint32_t* words, int32_t n, uint8_t* out) {
  return RowLoop<true, EightSse2>(words, n, 0, out) >= 0xFF000000u;
}
#if defined(__x86_64__) || defined(__i386__)
[[gnu::target("avx2"), gnu::flatten]] void NearestPaletteEntry::RowAvx2(const uint32_t* words, int32_t n,
                                                                        uint8_t transparentIndex, uint8_t* out) {
  RowLoop<false, EightAvx2>(words, n, transparentIndex, out);
}
// Eight pixels at a time, without a branch per pixel: most neighbours of a photograph differ,
// so a run test and the move of each colour into a vector cost more than the measuring.
// The eight cells are turned so that each vector holds one candidate of every pixel (lanes
// 0-3 and 4-7 of a vector hold the same four pixels, of two candidates), each candidate's
// key is taken for all eight at once and the least kept per lane. A block of one colour
// repeating the last pixel, or with a cell not yet built or of a long list, goes the way of
// one pixel at a time. The words are ANDed together on the way, for their alpha.
[[gnu::target("avx2"), gnu::flatten]] bool NearestPaletteEntry::PixelsAvx2(const uint32_t* words, int32_t n, uint8_t* out) {
  // B, G, R, A bytes to R, G, B, 0.
  const __m256i toColour = _mm256_setr_epi8(2, 1, 0, -1, 6, 5, 4, -1, 10, 9, 8, -1, 14, 13, 12, -1, 2, 1, 0, -1, 6, 5, 4,
                                            -1, 10, 9, 8, -1, 14, 13, 12, -1);
  // The low byte (the index) of every lane, in lane order: bytes 0-3 of each half.
  const __m256i indexBytes = _mm256_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 4, 8, 12, -1,
                                              -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
  const uint32_t* cells = cells_[0].c;
  const uint8_t* state = state_.data();
  uint32_t last = 0;  // an opaque pixel is never 0
  uint8_t lastIndex = 0;
  __m256i all = _mm256_set1_epi32(-1);
  int32_t x = 0;
  for (; x + 8 <= n; x += 8) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(words + x));
    all = _mm256_and_si256(all, v);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(v, _mm256_set1_epi32(static_cast<int32_t>(last)))) == -1) {
      std::memset(out + x, lastIndex, 8);
      continue;
    }
    uint32_t cell[8];
    uint32_t states = 0;
    for (int32_t k = 0; k < 8; ++k) {
      const uint32_t w = words[x + k];
      cell[k] = spread_[w >> 16 & 0xFF] | spread_[w >> 8 & 0xFF] << 1 | spread_[w & 0xFF] << 2;
      states |= state[cell[k]];
    }
    if (states != kEight) {
      RowLoop<true, EightAvx2>(words + x, 8, 0, out + x);
    } else {
      const __m256i colour = _mm256_shuffle_epi8(v, toColour);
      const __m256i pixelsLow = _mm256_permute2x128_si256(colour, colour, 0x00);  // pixels 0-3 twice
      const __m256i pixelsHigh = _mm256_permute2x128_si256(colour, colour, 0x11);  // 4-7 twice
      const __m256i a = LeastOfFour(cells, cell, pixelsLow), b = LeastOfFour(cells, cell + 4, pixelsHigh);
      // Pixels 0-3 of a and 4-7 of b, each of candidates 0-3 against 4-7.
      const __m256i best = _mm256_min_epu32(_mm256_permute2x128_si256(a, b, 0x20), _mm256_permute2x128_si256(a, b, 0x31));
      StoreIndices(best, indexBytes, out + x);
    }
    last = words[x + 7];
    lastIndex = out[x + 7];
  }
  const uint32_t tail = RowLoop<true, EightAvx2>(words + x, n - x, 0, out + x);
  // Every lane's alpha byte is 0xFF exactly when every pixel's was.
  const __m256i opaque = _mm256_set1_epi32(static_cast<int32_t>(0xFF000000u));
  return tail >= 0xFF000000u &&
         _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(all, opaque), opaque)) == -1;
}
#else
void NearestPaletteEntry::RowAvx2(const uint32_t* words, int32_t n, uint8_t transparentIndex, uint8_t* out) {
  RowSse2(words, n, transparentIndex, out);
}
bool NearestPaletteEntry::PixelsAvx2(const uint32_t* words, int32_t n, uint8_t* out) { return PixelsSse2(words, n, out); }
#endif

}  // namespace codecs
