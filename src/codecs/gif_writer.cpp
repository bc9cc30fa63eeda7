#include "codecs/gif_writer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "codecs/mod_parsers.h"
#include "codecs/octree_palette.h"
#include "codecs/writer_alpha.h"
#include "codecs/writer_file.h"

namespace codecs {
namespace {

constexpr int32_t kHashSize = 5003;
constexpr int32_t kTransparentSlot = 0x7FFFFFFF;
constexpr int32_t kCellSize = 16;
constexpr int32_t kCells = 256 / kCellSize;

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

}  // namespace

bool cGIFwriter::SaveAsGIF(const Host& cHost, const std::string& Filename, std::vector<uint8_t>& outStream,
                           bool& AdaptivePalette, uint8_t OpaquenessTolerance) {
  if (cHost.Handle() == 0) return false;
  if (!Filename.empty() && !CanCreateFile(Filename)) return false;
  // The screen and image descriptors hold 16 bits; a larger picture would be corrupt.
  if (cHost.Width() > 65535 || cHost.Height() > 65535) return false;

  BuildColorMask(cHost, OpaquenessTolerance);
  matchNearest_ = false;
  if (BuildExactPalette()) {
    AdaptivePalette = false;
  } else {
    bool built = false;
    if (AdaptivePalette) {
      OctreePalette octree;
      built = octree.BuildOctreePalette(matrix_, transparency_, 6, palette_, count_);
    }
    if (!built) BuildHalftonePalette();
    AdaptivePalette = true;
    matchNearest_ = true;
    BuildNearestMatcher();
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
  EncodeLZW(bits);
  out_.push_back(0x00);
  out_.push_back(0x3B);

  matrix_.clear();
  matrix_.shrink_to_fit();
  palette_.clear();
  nearestKnown_.clear();
  nearestKnown_.shrink_to_fit();
  nearestValues_.reset();
  cells_.clear();
  cellBuilt_.clear();
  bool ok = true;
  if (Filename.empty()) outStream = std::move(out_);
  else ok = WriteFileReplacing(Filename, out_);
  out_.clear();
  out_.shrink_to_fit();
  return ok;
}

void cGIFwriter::BuildColorMask(const Host& host, uint8_t tolerance) {
  width_ = host.Width();
  height_ = host.Height();
  // A fully transparent picture counts as transparent, so that it gets a transparent slot.
  transparency_ = WriterAlphaKind(host) != AlphaNone;
  matrix_.resize(static_cast<size_t>(width_) * height_);
  const uint8_t* p = host.BitsPointer();
  for (size_t i = 0; i < matrix_.size(); ++i, p += 4) {
    const uint32_t a = p[3];
    if (a == 0) {
      matrix_[i] = -1;
    } else if (a == 255) {
      matrix_[i] = static_cast<int32_t>(p[2] | (p[1] << 8) | (p[0] << 16));
    } else if (a >= tolerance) {
      auto un = [a](uint32_t c) { const uint32_t v = c * 255 / a; return v > 255 ? 255u : v; };
      matrix_[i] = static_cast<int32_t>(un(p[2]) | (un(p[1]) << 8) | (un(p[0]) << 16));
    } else {
      matrix_[i] = -1;
    }
  }
}

bool cGIFwriter::BuildExactPalette() {
  const int32_t limit = transparency_ ? 255 : 256;
  palette_.assign(258, 0);
  count_ = 0;
  int32_t last = -1;
  bool haveLast = false, notFound = false;
  for (const int32_t v : matrix_) {
    if (v == -1 || (haveLast && v == last)) continue;
    last = v;
    haveLast = true;
    const int32_t at = FindColorIndex(palette_, v, count_, notFound);
    if (!notFound) continue;
    if (++count_ > limit) return false;
    std::memmove(&palette_[at + 1], &palette_[at], sizeof(int32_t) * static_cast<size_t>(count_ - at));
    palette_[at] = v;
  }
  if (transparency_) palette_[++count_] = kTransparentSlot;
  return true;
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

void cGIFwriter::BuildNearestMatcher() {
  // One answer per 24-bit colour, filled as colours are met.
  nearestValues_.reset(new uint8_t[size_t{1} << 24]);
  nearestKnown_.assign((size_t{1} << 24) / 64, 0);
  entries_.clear();
  const int32_t entries = transparency_ ? count_ - 1 : count_;  // the transparent slot takes no match
  for (int32_t i = 1; i <= entries; ++i) {
    const int32_t e = palette_[i];
    entries_.push_back({e & 0xFF, (e >> 8) & 0xFF, (e >> 16) & 0xFF, i - 1});
  }
  cells_.assign(kCells * kCells * kCells, std::vector<Entry>());
  cellBuilt_.assign(cells_.size(), false);
}

// The entries that can be nearest to some colour of a cell of the colour cube: those whose
// least distance to the cell is at most the smallest greatest distance of any entry. The
// nearest entry, and every entry tied with it, is among them.
const std::vector<cGIFwriter::Entry>& cGIFwriter::Candidates(int32_t r, int32_t g, int32_t b) {
  const int32_t cr = r / kCellSize, cg = g / kCellSize, cb = b / kCellSize;
  const size_t cell = (static_cast<size_t>(cr) * kCells + cg) * kCells + cb;
  if (cellBuilt_[cell]) return cells_[cell];
  auto axis = [](int32_t v, int32_t lo, int32_t& least, int32_t& most) {
    const int32_t hi = lo + kCellSize - 1;
    least = v < lo ? lo - v : v > hi ? v - hi : 0;
    most = std::max(std::abs(v - lo), std::abs(v - hi));
  };
  int32_t bound = INT32_MAX;
  std::vector<int32_t> least(entries_.size());
  for (size_t i = 0; i < entries_.size(); ++i) {
    int32_t lr, mr, lg, mg, lb, mb;
    axis(entries_[i].r, cr * kCellSize, lr, mr);
    axis(entries_[i].g, cg * kCellSize, lg, mg);
    axis(entries_[i].b, cb * kCellSize, lb, mb);
    least[i] = lr * lr + lg * lg + lb * lb;
    bound = std::min(bound, mr * mr + mg * mg + mb * mb);
  }
  std::vector<Entry>& list = cells_[cell];
  for (size_t i = 0; i < entries_.size(); ++i)
    if (least[i] <= bound) list.push_back(entries_[i]);
  cellBuilt_[cell] = true;
  return list;
}

int32_t cGIFwriter::PixelToPaletteIndex(int32_t value) {
  if (value == -1) return count_ - 1;
  if (!matchNearest_) {
    bool notFound = false;
    return FindColorIndex(palette_, value, count_, notFound) - 1;
  }
  // Nearest entry by squared RGB distance, the lowest index on ties.
  const uint32_t slot = static_cast<uint32_t>(value) & 0xFFFFFFu;
  if (nearestKnown_[slot >> 6] & (uint64_t{1} << (slot & 63))) return nearestValues_[slot];
  const int32_t r = value & 0xFF, g = (value >> 8) & 0xFF, b = (value >> 16) & 0xFF;
  int32_t best = 0, bestDistance = INT32_MAX;
  for (const Entry& e : Candidates(r, g, b)) {
    const int32_t dr = e.r - r, dg = e.g - g, db = e.b - b;
    const int32_t d = dr * dr + dg * dg + db * db;
    if (d < bestDistance || (d == bestDistance && e.index < best)) bestDistance = d, best = e.index;
  }
  nearestKnown_[slot >> 6] |= uint64_t{1} << (slot & 63);
  nearestValues_[slot] = static_cast<uint8_t>(best);
  return best;
}

void cGIFwriter::EncodeLZW(int32_t bits) {
  std::vector<int32_t> htab(kHashSize, -1), codetab(kHashSize, 0);
  const int32_t clearCode = 1 << bits;
  const int32_t endCode = clearCode + 1;
  int32_t freeCode = clearCode + 2;
  codeWidth_ = bits + 1;
  int32_t maxcode = (1 << codeWidth_) - 1;
  blockPos_ = 1;
  accumulator_ = 0;
  waiting_ = 0;
  WriteLZWCode(clearCode);

  // Rows from the top of the picture: matrix row Height - 1 first.
  int32_t ent = -1;
  int32_t lastValue = 0, lastIndex = PixelToPaletteIndex(0);
  for (int32_t y = height_ - 1; y >= 0; --y) {
    const int32_t* row = matrix_.data() + static_cast<size_t>(y) * width_;
    for (int32_t x = 0; x < width_; ++x) {
      if (row[x] != lastValue) lastValue = row[x], lastIndex = PixelToPaletteIndex(lastValue);
      const int32_t c = lastIndex;
      if (ent < 0) {
        ent = c;
        continue;
      }
      const int32_t fcode = (c << 12) + ent;
      int32_t h = (c << 4) ^ ent;
      if (htab[h] == fcode) {
        ent = codetab[h];
        continue;
      }
      bool found = false;
      if (htab[h] >= 0) {
        const int32_t disp = h == 0 ? 1 : kHashSize - h;
        do {
          h -= disp;
          if (h < 0) h += kHashSize;
          if (htab[h] == fcode) {
            ent = codetab[h];
            found = true;
            break;
          }
        } while (htab[h] > 0);
      }
      if (found) continue;
      WriteLZWCode(ent);
      ent = c;
      htab[h] = fcode;
      codetab[h] = freeCode;
      if (freeCode > maxcode) {
        if (freeCode == 4096) {
          WriteLZWCode(clearCode);
          std::fill(htab.begin(), htab.end(), -1);
          freeCode = clearCode + 1;
          codeWidth_ = bits + 1;
        } else {
          ++codeWidth_;
        }
        maxcode = (1 << codeWidth_) - 1;
      }
      ++freeCode;
    }
  }
  WriteLZWCode(ent);
  WriteLZWCode(endCode);
  WriteLZWCode(-1);
}

void cGIFwriter::PutByte(uint8_t b) {
  block_[blockPos_] = b;
  if (blockPos_ == 254) {
    block_[0] = 254;
    out_.insert(out_.end(), block_, block_ + 255);
    blockPos_ = 1;
  } else {
    ++blockPos_;
  }
}

void cGIFwriter::WriteLZWCode(int32_t code) {
  if (code >= 0) {
    accumulator_ |= static_cast<uint32_t>(code) << waiting_;
    waiting_ += codeWidth_;
    while (waiting_ >= 8) {
      PutByte(static_cast<uint8_t>(accumulator_));
      accumulator_ >>= 8;
      waiting_ -= 8;
    }
    return;
  }
  if (waiting_ > 0) {
    PutByte(static_cast<uint8_t>(accumulator_));
    accumulator_ = 0;
    waiting_ = 0;
  }
  if (blockPos_ > 1) {
    block_[0] = static_cast<uint8_t>(blockPos_ - 1);
    out_.insert(out_.end(), block_, block_ + blockPos_);
    blockPos_ = 1;
  }
}

}  // namespace codecs
