#include "codecs/gif_writer.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "codecs/gif_lzw_encoder.h"
#include "codecs/gif_nearest.h"
#include "codecs/mod_parsers.h"
#include "codecs/octree_palette.h"
#include "codecs/writer_alpha.h"
#include "codecs/writer_file.h"

namespace codecs {
namespace {

constexpr int32_t kTransparentSlot = 0x7FFFFFFF;

int32_t TableBits(int32_t count) {
  if (count > 128) return 8;
  if (count > 64) return 7;
  if (count > 32) return 6;
  if (count > 16) return 5;
  if (count > 8) return 4;
  if (count > 4) return 3;
  return 2;
}

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

// One premultiplied B, G, R, A pixel as a colour matrix value.
inline int32_t MatrixValue(const uint8_t* p, uint32_t tolerance) {
  const uint32_t a = p[3];
  if (a == 0) return -1;
  if (a == 255) return static_cast<int32_t>(p[2] | (p[1] << 8) | (p[0] << 16));
  if (a < tolerance) return -1;
  auto un = [a](uint32_t c) { const uint32_t v = c * 255 / a; return v > 255 ? 255u : v; };
  return static_cast<int32_t>(un(p[2]) | (un(p[1]) << 8) | (un(p[0]) << 16));
}

}  // namespace

cGIFwriter::cGIFwriter() = default;
cGIFwriter::~cGIFwriter() = default;

bool cGIFwriter::SaveAsGIF(const Host& cHost, const std::string& Filename, std::vector<uint8_t>& outStream,
                           bool& AdaptivePalette, uint8_t OpaquenessTolerance) {
  if (cHost.Handle() == 0) return false;
  if (!Filename.empty() && !CanCreateFile(Filename)) return false;
  // The screen and image descriptors hold 16 bits; a larger picture would be corrupt.
  if (cHost.Width() > 65535 || cHost.Height() > 65535) return false;

  host_ = &cHost;
  tolerance_ = OpaquenessTolerance;
  width_ = cHost.Width();
  height_ = cHost.Height();
  // A fully transparent picture counts as transparent, so that it gets a transparent slot.
  // The fast form learns it on its way through the picture, on the exact palette's pass and
  // then on the octree's.
  alphaKnown_ = !fast_;
  if (!fast_) transparency_ = WriterAlphaKind(cHost) != AlphaNone;
  std::vector<int32_t> row(static_cast<size_t>(width_));
  nearest_.reset();
  if (BuildExactPalette(row)) {
    AdaptivePalette = false;
  } else {
    bool built = false;
    if (AdaptivePalette) BuildOctreePalette(row, built);
    if (!alphaKnown_) transparency_ = HasTransparency(cHost);
    if (!built) BuildHalftonePalette();
    AdaptivePalette = true;
    // The transparent slot takes no match.
    nearest_ = std::make_unique<NearestPaletteEntry>(
        palette_.data() + 1, transparency_ ? count_ - 1 : count_,
        fast_ ? NearestPaletteEntry::Form::kBest : NearestPaletteEntry::Form::kPlain);
  }

  const int32_t bits = TableBits(count_);
  out_.clear();
  out_.reserve(static_cast<size_t>(width_) * height_ / 2 + 1024);
  static constexpr uint8_t kSignature[] = {'G', 'I', 'F', '8', '9', 'a'};
  out_.insert(out_.end(), kSignature, kSignature + 6);
  Put16(out_, static_cast<uint32_t>(width_));
  Put16(out_, static_cast<uint32_t>(height_));
  out_.push_back(static_cast<uint8_t>(0x80 | (bits - 1)));
  out_.push_back(0);
  out_.push_back(0);
  for (int32_t i = 1; i <= (1 << bits); ++i) {
    const uint32_t v = i <= count_ ? static_cast<uint32_t>(palette_[i]) : 0;
    out_.push_back(static_cast<uint8_t>(v));
    out_.push_back(static_cast<uint8_t>(v >> 8));
    out_.push_back(static_cast<uint8_t>(v >> 16));
  }
  if (transparency_) {
    static constexpr uint8_t kGce[] = {0x21, 0xF9, 0x04, 0x01, 0x00, 0x00};
    out_.insert(out_.end(), kGce, kGce + 6);
    out_.push_back(static_cast<uint8_t>(count_ - 1));
    out_.push_back(0);
  }
  out_.push_back(0x2C);
  Put16(out_, 0);
  Put16(out_, 0);
  Put16(out_, static_cast<uint32_t>(width_));
  Put16(out_, static_cast<uint32_t>(height_));
  out_.push_back(0);
  out_.push_back(static_cast<uint8_t>(bits));
  EncodeImage(bits, row);
  out_.push_back(0x00);
  out_.push_back(0x3B);

  palette_.clear();
  nearest_.reset();
  host_ = nullptr;
  bool ok = true;
  if (Filename.empty()) outStream = std::move(out_);
  else ok = WriteFileReplacing(Filename, out_);
  out_.clear();
  out_.shrink_to_fit();
  return ok;
}

bool cGIFwriter::ColourRowPlain(int32_t y, int32_t* out) const {
  const uint8_t* p = host_->BitsPointer() + static_cast<size_t>(y) * host_->scanWidth();
  bool opaque = true;
  for (int32_t x = 0; x < width_; ++x, p += 4) {
    out[x] = MatrixValue(p, tolerance_);
    opaque = opaque && p[3] == 255;
  }
  return opaque;
}

bool cGIFwriter::ColourRow(int32_t y, int32_t* out, int32_t next) const {
  if (!fast_) return ColourRowPlain(y, out);
  const uint8_t* p = host_->BitsPointer() + static_cast<size_t>(y) * host_->scanWidth();
  // The rows are read one after another but not always upwards in memory: ask for the next
  // row's bytes while this one is read, so that no row starts by waiting.
  const uint8_t* ahead = next >= 0 && next < height_ ? host_->BitsPointer() + static_cast<size_t>(next) * host_->scanWidth() : p;
  bool opaque = true;
  int32_t x = 0;
#if defined(__SSE2__)
  // Four opaque pixels at once: B, G, R, A words become R | G << 8 | B << 16.
  const __m128i alpha = _mm_set1_epi32(static_cast<int32_t>(0xFF000000u));
  const __m128i low = _mm_set1_epi32(0xFF), middle = _mm_set1_epi32(0xFF00);
  for (; x + 4 <= width_; x += 4) {
    if ((x & 15) == 0) _mm_prefetch(reinterpret_cast<const char*>(ahead + x * 4), _MM_HINT_T0);
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x * 4));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(v, alpha), alpha)) != 0xFFFF) {
      for (int32_t k = 0; k < 4; ++k) out[x + k] = MatrixValue(p + (x + k) * 4, tolerance_);
      opaque = false;
      continue;
    }
    const __m128i c = _mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_srli_epi32(v, 16), low), _mm_and_si128(v, middle)),
                                   _mm_slli_epi32(_mm_and_si128(v, low), 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), c);
  }
#endif
  for (; x < width_; ++x) {
    out[x] = MatrixValue(p + x * 4, tolerance_);
    opaque = opaque && p[x * 4 + 3] == 255;
  }
  return opaque;
}

const uint32_t* cGIFwriter::Pixels(int32_t y) const {
  return reinterpret_cast<const uint32_t*>(host_->BitsPointer() + static_cast<size_t>(y) * host_->scanWidth());
}

bool cGIFwriter::BuildExactPalette(std::vector<int32_t>& row) {
  // The fast form does not know yet whether the picture has transparency: it takes 256
  // colours as the limit while it looks and tightens it once it knows.
  const int32_t limit = !fast_ && transparency_ ? 255 : 256;
  palette_.assign(258, 0);
  count_ = 0;
  int32_t last = -1;
  bool haveLast = false, notFound = false, opaque = true;
  for (int32_t y = 0; y < height_; ++y) {
    opaque = ColourRow(y, row.data(), y + 1) && opaque;
    for (const int32_t v : row) {
      if (v == -1 || (haveLast && v == last)) continue;
      last = v;
      haveLast = true;
      const int32_t at = FindColorIndex(palette_, v, count_, notFound);
      if (!notFound) continue;
      if (++count_ > limit) {
        if (fast_) transparency_ = alphaKnown_ = !opaque;
        return false;
      }
      std::memmove(&palette_[at + 1], &palette_[at], sizeof(int32_t) * static_cast<size_t>(count_ - at));
      palette_[at] = v;
    }
  }
  if (fast_) transparency_ = !opaque, alphaKnown_ = true;
  if (transparency_ && count_ > 255) return false;
  if (transparency_) palette_[++count_] = kTransparentSlot;
  return true;
}

void cGIFwriter::BuildOctreePalette(std::vector<int32_t>& row, bool& built) {
  OctreePalette octree(fast_);
  octree.Begin(transparency_, 6);
  const size_t width = static_cast<size_t>(width_);
  for (int32_t y = 0; y < height_; ++y) {
    // The fast form gives the tree a row as the picture holds it, as far as it is opaque;
    // from the first pixel that is not, the rest goes as colour matrix values (the same
    // colours for the opaque pixels among them).
    size_t from = fast_ ? octree.AddPixels(Pixels(y), width) : 0;
    if (from == width) continue;
    ColourRow(y, row.data(), y + 1);
    if (!alphaKnown_) {
      // The first pixel that is not opaque: the tree is the one the transparent picture's
      // limit gives, or it starts again with that limit.
      transparency_ = alphaKnown_ = true;
      if (!octree.TightenForTransparency()) {
        octree.Begin(true, 6);
        for (int32_t above = 0; above < y; ++above) octree.AddPixels(Pixels(above), width);  // all opaque
        from = 0;
      }
    }
    octree.AddColours(row.data() + from, width - from);
  }
  alphaKnown_ = true;  // every row was seen
  built = octree.Finish(palette_, count_);
}

void cGIFwriter::BuildHalftonePalette() {
  palette_.assign(258, 0);
  count_ = 0;
  static constexpr int32_t kLevels[] = {0, 51, 102, 153, 204, 255};
  for (const int32_t r : kLevels)
    for (const int32_t g : kLevels)
      for (const int32_t b : kLevels) palette_[++count_] = r | (g << 8) | (b << 16);
  for (int32_t grey = 8; grey <= 248; grey += 8) palette_[++count_] = grey | (grey << 8) | (grey << 16);
  if (transparency_) palette_[++count_] = 0;
}

int32_t cGIFwriter::PixelToPaletteIndex(int32_t value) {
  if (value == -1) return count_ - 1;
  if (nearest_) return nearest_->Find(value);
  bool notFound = false;
  return FindColorIndex(palette_, value, count_, notFound) - 1;
}

void cGIFwriter::EncodeImage(int32_t bits, std::vector<int32_t>& row) {
  GifLzwEncoder lzw(bits, fast_, static_cast<size_t>(width_) * height_ / 2);
  std::vector<uint8_t> indices(static_cast<size_t>(width_));
  // Rows from the top of the picture: memory row Height - 1 first. Runs of one colour look
  // their index up once.
  int32_t lastValue = -1;
  uint8_t lastIndex = static_cast<uint8_t>(PixelToPaletteIndex(-1));
  for (int32_t y = height_ - 1; y >= 0; --y) {
    if (nearest_ && fast_ && nearest_->FindPixels(Pixels(y), width_, indices.data())) {
      lzw.AddIndices(indices.data(), width_);
      continue;
    }
    ColourRow(y, row.data(), y - 1);
    if (nearest_) {
      nearest_->FindRow(row.data(), width_, static_cast<uint8_t>(count_ - 1), indices.data());
      lzw.AddIndices(indices.data(), width_);
      continue;
    }
    for (int32_t x = 0; x < width_; ++x) {
      if (row[x] != lastValue) lastValue = row[x], lastIndex = static_cast<uint8_t>(PixelToPaletteIndex(lastValue));
      indices[x] = lastIndex;
    }
    lzw.AddIndices(indices.data(), width_);
  }
  lzw.Finish(out_);
}

}  // namespace codecs
