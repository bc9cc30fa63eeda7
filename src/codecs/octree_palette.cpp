#include "codecs/octree_palette.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace codecs {
namespace {

// The split of a range: both halves' midpoint, rounded half to even (0..255 splits at 128).
inline uint8_t Mid(uint8_t lo, uint8_t hi) { return static_cast<uint8_t>(std::nearbyint(lo / 2.0 + hi / 2.0)); }

// A channel's ranges narrow by its own bits alone, so the bit of every value at every level
// is fixed: bit (level - 1) of SplitBits()[v] tells whether v lies above that level's split.
const std::array<uint16_t, 256>& SplitBits() {
  static const std::array<uint16_t, 256> table = [] {
    std::array<uint16_t, 256> t{};
    for (int v = 0; v < 256; ++v) {
      uint8_t lo = 0, hi = 255;
      uint16_t bits = 0;
      for (int level = 0; level < 16; ++level) {
        const uint8_t mid = Mid(lo, hi);
        if (v > mid) bits |= static_cast<uint16_t>(1u << level), lo = mid;
        else hi = mid;
      }
      t[v] = bits;
    }
    return t;
  }();
  return table;
}

inline bool Opaque(uint32_t bgra) { return bgra >= 0xFF000000u; }

size_t LeadingOpaque(const uint32_t* pixels, size_t n) {
  size_t i = 0;
  while (i < n && Opaque(pixels[i])) ++i;
  return i;
}

}  // namespace

bool OctreePalette::BuildOctreePalette(const std::vector<int32_t>& matrix, bool hasTransparency, uint8_t maxDepth,
                                       std::vector<int32_t>& palette, int32_t& count) {
  Begin(hasTransparency, maxDepth);
  AddColours(matrix.data(), matrix.size());
  return Finish(palette, count);
}

void OctreePalette::Begin(bool hasTransparency, uint8_t maxDepth) {
  maxDepth_ = maxDepth == 0 ? 1 : maxDepth;
  reducible_.assign(static_cast<size_t>(maxDepth_) + 1, 0);
  pool_.assign(51, Node{});
  freeHead_ = 0;
  inUse_ = 1;
  leaves_ = 0;
  peakLeaves_ = 0;
  hasTransparency_ = hasTransparency;
  limit_ = hasTransparency ? 255 : 256;
  failed_ = false;
  // Paths of up to 6 levels (18 bits) are remembered; deeper trees walk every colour.
  keyed_ = fast_ && maxDepth_ <= 6;
  if (keyed_) {
    leafOf_.assign(size_t{1} << (3 * maxDepth_), 0);
    pathOf_.assign(pool_.size(), 0);
    slots_.assign(1, SlotSums{});
    sinceFold_ = 0;
    freeSlots_.clear();
    const auto& split = SplitBits();
    for (int32_t v = 0; v < 256; ++v) {
      uint32_t path = 0;
      for (int32_t level = 1; level <= maxDepth_; ++level)
        path |= ((split[v] >> (level - 1)) & 1u) << (3 * (maxDepth_ - level));
      pathBits_[v] = path;
    }
  }
}

void OctreePalette::AddColours(const int32_t* values, size_t n) {
  if (failed_) return;
  if (keyed_) {
    AddKeyed<false>(reinterpret_cast<const uint32_t*>(values), n);
    return;
  }
  for (size_t i = 0; i < n && !failed_; ++i) {
    const int32_t v = values[i];
    if (v == -1) continue;
    OctreeAddColor(static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16));
    ReduceToLimit();
  }
}

// A failed tree takes no more colours but still tells how far the pixels are opaque: the
// writer learns the picture's transparency on this pass.
size_t OctreePalette::AddPixels(const uint32_t* pixels, size_t n) {
  if (failed_) return LeadingOpaque(pixels, n);
  if (keyed_) return AddKeyed<true>(pixels, n);
  for (size_t i = 0; i < n; ++i) {
    if (!Opaque(pixels[i])) return i;
    if (failed_) return i + LeadingOpaque(pixels + i, n - i);
    OctreeAddColor(static_cast<uint8_t>(pixels[i] >> 16), static_cast<uint8_t>(pixels[i] >> 8),
                   static_cast<uint8_t>(pixels[i]));
    ReduceToLimit();
  }
  return n;
}

// kPixels: opaque B, G, R, A words; else colour matrix values (red in the low byte, -1 for
// a transparent pixel).
template <bool kPixels>
size_t OctreePalette::AddKeyed(const uint32_t* values, size_t n) {
  uint32_t part = 0;
  for (size_t i = 0; i < n;) {
    // At most kFoldEvery pixels go into the parts between folds.
    if (sinceFold_ + (n - i) > kFoldEvery && sinceFold_ > 0) FoldParts();
    const size_t stop = std::min(n, i + kFoldEvery);
    sinceFold_ += stop - i;
    for (; i < stop;) {
      const uint32_t v = values[i];
      // Checked once a run, not in a pass of its own over the picture.
      if (kPixels && !Opaque(v)) return i;
      // A run of one colour takes one path: after its first pixel, the rest only add to the
      // sums of the leaf it ends in.
      size_t end = i + 1;
      while (end < stop && values[end] == v) ++end;
      if (!kPixels && v == 0xFFFFFFFFu) {
        i = end;
        continue;
      }
      const uint32_t r = kPixels ? v >> 16 & 0xFF : v & 0xFF, g = v >> 8 & 0xFF;
      const uint32_t b = kPixels ? v & 0xFF : v >> 16 & 0xFF;
      const uint32_t path = pathBits_[r] | pathBits_[g] << 1 | pathBits_[b] << 2;
      uint64_t run = end - i;
      if (leafOf_[path] == 0) {
        leafOf_[path] = AddColorOnPath(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), path);
        ReduceToLimit();
        if (failed_) return kPixels ? end + LeadingOpaque(values + end, n - end) : n;
        --run;
      }
      // A leaf that exists holds pixels already: only its sums change.
      Part& sums = slots_[leafOf_[path]].part[part];
      part ^= 1;
      sums.pixelsRed += run * (uint64_t{1} << 32 | r);
      sums.greenBlue += run * (uint64_t{g} << 32 | b);
      i = end;
    }
  }
  return n;
}

// Adds a part's two packed pairs of sums to whole sums.
void OctreePalette::AddPart(Sums& sums, const Part& p) {
  sums.pixels += static_cast<int64_t>(p.pixelsRed >> 32);
  sums.red += static_cast<int64_t>(p.pixelsRed & 0xFFFFFFFFu);
  sums.green += static_cast<int64_t>(p.greenBlue >> 32);
  sums.blue += static_cast<int64_t>(p.greenBlue & 0xFFFFFFFFu);
}

void OctreePalette::FoldParts() {
  for (SlotSums& s : slots_) {
    for (Part& p : s.part) {
      AddPart(s.folded, p);
      p = Part{};
    }
  }
  sinceFold_ = 0;
}

OctreePalette::Sums OctreePalette::LeafSums(const Node& node) const {
  if (!keyed_) return node.sums;
  const SlotSums& s = slots_[node.slot];
  Sums sums = s.folded;
  for (const Part& p : s.part) AddPart(sums, p);
  return sums;
}

bool OctreePalette::TightenForTransparency() {
  if (peakLeaves_ > 255) return false;
  limit_ = 255;
  hasTransparency_ = true;
  return true;
}

void OctreePalette::ReduceToLimit() {
  peakLeaves_ = std::max(peakLeaves_, leaves_);
  while (leaves_ > limit_) {
    if (!OctreeReduce()) {
      failed_ = true;
      return;
    }
  }
}

bool OctreePalette::Finish(std::vector<int32_t>& palette, int32_t& count) {
  const bool ok = !failed_;
  if (ok) {
    palette.assign(257, 0);
    count = 0;
    for (size_t n = 1; n < pool_.size(); ++n) {
      const Node& node = pool_[n];
      if (!node.leaf) continue;
      const Sums s = LeafSums(node);
      if (s.pixels == 0) continue;
      palette[++count] = static_cast<int32_t>(s.red / s.pixels + 256 * (s.green / s.pixels) + 65536 * (s.blue / s.pixels));
    }
    if (hasTransparency_) palette[++count] = 0;
  }
  pool_.clear();
  pool_.shrink_to_fit();
  reducible_.clear();
  leafOf_.clear();
  leafOf_.shrink_to_fit();
  pathOf_.clear();
  slots_.clear();
  freeSlots_.clear();
  return ok;
}

void OctreePalette::OctreeAddColor(uint8_t r, uint8_t g, uint8_t b) {
  const auto& split = SplitBits();
  const uint32_t rb = split[r], gb = split[g], bb = split[b];
  int32_t node = 1;
  for (int32_t level = 1;; ++level) {
    const int32_t shift = level <= 16 ? level - 1 : 16;
    const int32_t slot = static_cast<int32_t>(((rb >> shift) & 1) | (((gb >> shift) & 1) << 1) | (((bb >> shift) & 1) << 2));

    int32_t child = pool_[node].child[slot];
    if (child == 0) {
      child = OctreeNewNode();
      pool_[node].child[slot] = child;
      Node& c = pool_[child];
      c.sums = Sums{};
      c.next = 0;
      c.leaf = level == maxDepth_ ? -1 : 0;
    }
    Node& c = pool_[child];
    if (c.leaf) {
      if (c.sums.pixels == 0) ++leaves_;
      ++c.sums.pixels;
      c.sums.red += r;
      c.sums.green += g;
      c.sums.blue += b;
      return;
    }
    if (!c.inList) {
      c.next = reducible_[level];
      reducible_[level] = child;
      c.inList = -1;
    }
    node = child;
  }
}

uint16_t OctreePalette::AddColorOnPath(uint8_t r, uint8_t g, uint8_t b, uint32_t path) {
  int32_t node = 1;
  for (int32_t level = 1;; ++level) {
    const int32_t shift = 3 * (maxDepth_ - level);
    const int32_t slot = static_cast<int32_t>((path >> shift) & 7);
    int32_t child = pool_[node].child[slot];
    if (child == 0) {
      child = OctreeNewNode();
      pool_[node].child[slot] = child;
      Node& c = pool_[child];
      c.next = 0;
      c.leaf = level == maxDepth_ ? -1 : 0;
      if (pathOf_.size() < pool_.size()) pathOf_.resize(pool_.size());
      pathOf_[child] = path >> shift;
    }
    Node& c = pool_[child];
    if (c.leaf) {
      // A leaf without a slot has no pixel yet: a new leaf.
      if (c.slot == 0) {
        ++leaves_;
        c.slot = NewSlot();
      }
      Sums& s = slots_[c.slot].folded;
      ++s.pixels;
      s.red += r;
      s.green += g;
      s.blue += b;
      return c.slot;
    }
    if (!c.inList) {
      c.next = reducible_[level];
      reducible_[level] = child;
      c.inList = -1;
    }
    node = child;
  }
}

uint16_t OctreePalette::NewSlot() {
  if (freeSlots_.empty()) {
    slots_.emplace_back();
    return static_cast<uint16_t>(slots_.size() - 1);
  }
  const uint16_t s = freeSlots_.back();
  freeSlots_.pop_back();
  slots_[s] = SlotSums{};
  return s;
}

bool OctreePalette::OctreeReduce() {
  int32_t level = maxDepth_;
  while (level >= 1 && reducible_[level] == 0) --level;
  if (level < 1) return false;
  const int32_t n = reducible_[level];
  reducible_[level] = pool_[n].next;
  Sums total;
  for (int32_t s = 0; s < 8; ++s) {
    const int32_t c = pool_[n].child[s];
    if (c == 0) continue;
    const Sums child = LeafSums(pool_[c]);
    total.red += child.red;
    total.green += child.green;
    total.blue += child.blue;
    total.pixels += child.pixels;
    if (keyed_) freeSlots_.push_back(pool_[c].slot);
    OctreeFreeNode(c);
    --leaves_;
    pool_[n].child[s] = 0;
  }
  Node& node = pool_[n];
  node.leaf = -1;
  ++leaves_;
  if (!keyed_) {
    node.sums = total;
    return true;
  }
  node.slot = NewSlot();
  slots_[node.slot].folded = total;
  // Every path under the merged node now ends in it.
  const int32_t shift = 3 * (maxDepth_ - level);
  const size_t first = static_cast<size_t>(pathOf_[n]) << shift;
  std::fill(leafOf_.begin() + static_cast<std::ptrdiff_t>(first),
            leafOf_.begin() + static_cast<std::ptrdiff_t>(first + (size_t{1} << shift)), node.slot);
  return true;
}

int32_t OctreePalette::OctreeNewNode() {
  ++inUse_;
  if (freeHead_ == 0) {
    if (static_cast<size_t>(inUse_) >= pool_.size())
      pool_.resize(static_cast<size_t>(std::nearbyint(inUse_ * 1.1)) + 1);
    pool_[inUse_] = Node{};
    return inUse_;
  }
  const int32_t n = freeHead_;
  freeHead_ = pool_[n].next;
  for (int32_t& c : pool_[n].child) c = 0;
  return n;
}

void OctreePalette::OctreeFreeNode(int32_t node) {
  Node& n = pool_[node];
  n.next = freeHead_;
  freeHead_ = node;
  n.leaf = 0;
  n.inList = 0;
  n.slot = 0;
  --inUse_;
}

}  // namespace codecs
