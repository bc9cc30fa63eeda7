#include "codecs/gif_nearest.h"

#include <algorithm>
#include <climits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The candidates among `from` for the box of side `side` whose corner is `corner`: every
// entry whose least distance to the box is at most the smallest greatest distance of any
// entry. The nearest entry of each colour in the box, and all that tie with it, are among
// them (nearest <= that entry's distance <= its greatest distance to the box).
void SelectCandidates(const uint32_t* from, size_t n, uint32_t corner, int32_t side, std::vector<uint32_t>& out) {
  uint32_t least[256];
  uint32_t bound = UINT32_MAX;
  for (size_t i = 0; i < n; ++i) {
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
  out.clear();
  for (size_t i = 0; i < n; ++i)
    if (least[i] <= bound) out.push_back(from[i]);
}

}  // namespace

NearestPaletteEntry::NearestPaletteEntry(const int32_t* entries, int32_t count, bool fast) : fast_(fast) {
  for (int32_t i = 0; i < count && i < 256; ++i)
    entries_.push_back((static_cast<uint32_t>(entries[i]) & 0xFFFFFFu) | static_cast<uint32_t>(i) << 24);
  if (!fast_ || entries_.empty()) {
    fast_ = false;
    return;
  }
  coarse_.resize(4 * 4 * 4);
  coarseBuilt_.assign(coarse_.size(), 0);
  middle_.resize(16 * 16 * 16);
  middleBuilt_.assign(middle_.size(), 0);
  for (uint32_t v = 0; v < 256; ++v) {
    uint32_t s = 0;
    for (int32_t bit = 0; bit < 6; ++bit) s |= ((v >> (2 + bit)) & 1u) << (3 * bit);
    spread_[v] = s;
  }
  state_.assign(size_t{1} << 18, 0);
  quads_.reset(new Quad[size_t{1} << 18]);  // left unset: a cell's state tells when its quad is
}

uint8_t NearestPaletteEntry::FindPlain(uint32_t colour) const {
  return FindInList(entries_.data(), static_cast<uint32_t>(entries_.size()), colour);
}

uint8_t NearestPaletteEntry::FindInList(const uint32_t* list, uint32_t n, uint32_t colour) const {
  uint32_t best = UINT32_MAX;
  for (uint32_t i = 0; i < n; ++i) best = std::min(best, Key(list[i], colour));
  return static_cast<uint8_t>(best);
}

const std::vector<uint32_t>& NearestPaletteEntry::CoarseCell(uint32_t colour) {
  const uint32_t cell = (colour >> 6 & 0x3) | (colour >> 12 & 0xC) | (colour >> 18 & 0x30);
  if (!coarseBuilt_[cell]) {
    SelectCandidates(entries_.data(), entries_.size(), colour & 0xC0C0C0u, 64, coarse_[cell]);
    coarseBuilt_[cell] = 1;
  }
  return coarse_[cell];
}

const std::vector<uint32_t>& NearestPaletteEntry::MiddleCell(uint32_t colour) {
  const uint32_t cell = (colour >> 4 & 0xF) | (colour >> 8 & 0xF0) | (colour >> 12 & 0xF00);
  if (!middleBuilt_[cell]) {
    // A cell lies inside one coarser cell, so its candidates are among the coarser ones.
    const std::vector<uint32_t>& coarse = CoarseCell(colour);
    SelectCandidates(coarse.data(), coarse.size(), colour & 0xF0F0F0u, 16, middle_[cell]);
    middleBuilt_[cell] = 1;
  }
  return middle_[cell];
}

void NearestPaletteEntry::BuildFineCell(uint32_t colour, uint32_t cell) {
  const std::vector<uint32_t>& middle = MiddleCell(colour);
  std::vector<uint32_t> list;
  SelectCandidates(middle.data(), middle.size(), colour & 0xFCFCFCu, 4, list);
  Quad& q = quads_[cell];
  if (list.size() <= 4) {
    for (size_t i = 0; i < 4; ++i) q.c[i] = list[i < list.size() ? i : 0];
    state_[cell] = 1;
  } else {
    q.c[0] = static_cast<uint32_t>(long_.size());
    long_.push_back(static_cast<uint32_t>(list.size()));
    long_.insert(long_.end(), list.begin(), list.end());
    state_[cell] = 2;
  }
}

uint8_t NearestPaletteEntry::Find(int32_t colourValue) {
  const uint32_t colour = static_cast<uint32_t>(colourValue) & 0xFFFFFFu;
  if (!fast_) return entries_.empty() ? 0 : FindPlain(colour);
  const uint32_t cell = spread_[colour & 0xFF] | spread_[colour >> 8 & 0xFF] << 1 | spread_[colour >> 16] << 2;
  uint32_t state = state_[cell];
  if (state != 1) {
    if (state == 0) BuildFineCell(colour, cell);
    if (state_[cell] == 2) {
      const uint32_t at = quads_[cell].c[0];
      return FindInList(&long_[at + 1], long_[at], colour);
    }
  }
#if defined(__SSE2__)
  // The four keys at once: differences as 16-bit lanes, squares summed by pairs.
  const __m128i zero = _mm_setzero_si128();
  const __m128i q = _mm_load_si128(reinterpret_cast<const __m128i*>(quads_[cell].c));
  const __m128i qc = _mm_and_si128(q, _mm_set1_epi32(0x00FFFFFF));
  const __m128i px = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int32_t>(colour)), zero);
  const __m128i dlo = _mm_sub_epi16(_mm_unpacklo_epi8(qc, zero), px);
  const __m128i dhi = _mm_sub_epi16(_mm_unpackhi_epi8(qc, zero), px);
  const __m128 slo = _mm_castsi128_ps(_mm_madd_epi16(dlo, dlo));  // r²+g², b² of entries 0, 1
  const __m128 shi = _mm_castsi128_ps(_mm_madd_epi16(dhi, dhi));  // of entries 2, 3
  const __m128i d = _mm_add_epi32(_mm_castps_si128(_mm_shuffle_ps(slo, shi, _MM_SHUFFLE(2, 0, 2, 0))),
                                  _mm_castps_si128(_mm_shuffle_ps(slo, shi, _MM_SHUFFLE(3, 1, 3, 1))));
  __m128i key = _mm_or_si128(_mm_slli_epi32(d, 8), _mm_srli_epi32(q, 24));
  // Keys are below 2^26: the signed comparison orders them.
  __m128i other = _mm_shuffle_epi32(key, _MM_SHUFFLE(1, 0, 3, 2));
  __m128i less = _mm_cmplt_epi32(other, key);
  key = _mm_or_si128(_mm_and_si128(less, other), _mm_andnot_si128(less, key));
  other = _mm_shuffle_epi32(key, _MM_SHUFFLE(2, 3, 0, 1));
  less = _mm_cmplt_epi32(other, key);
  key = _mm_or_si128(_mm_and_si128(less, other), _mm_andnot_si128(less, key));
  return static_cast<uint8_t>(_mm_cvtsi128_si32(key));
#else
  return FindInList(quads_[cell].c, 4, colour);
#endif
}

}  // namespace codecs
