#pragma once
// Octree colour reduction for the GIF writer: every level halves each channel's range at
// its midpoint, the deepest branches merge while there are too many leaves, and each leaf's
// average colour becomes a palette entry (in node-number order).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace codecs {

class OctreePalette {
 public:
  // fast false: every colour walks down from the root; kept as the reference of the fast
  // form, which remembers the leaf each path of the tree ends in.
  explicit OctreePalette(bool fast = true) : fast_(fast) {}

  // matrix: RGB colour values (red in bits 0-7) or -1 for transparent pixels. palette gets
  // the entries from index 1 (index 0 unused) and count their number, plus the transparent
  // slot (value 0) when hasTransparency. False when no palette within the limit was found.
  bool BuildOctreePalette(const std::vector<int32_t>& matrix, bool hasTransparency, uint8_t maxDepth,
                          std::vector<int32_t>& palette, int32_t& count);

  // The same in steps: Begin, the matrix values in order in any number of AddColours
  // calls, then Finish, which gives BuildOctreePalette's result.
  void Begin(bool hasTransparency, uint8_t maxDepth);
  void AddColours(const int32_t* values, size_t n);
  // The same for pixels as the picture holds them (B, G, R, A words), as far as they are
  // opaque: gives the number of leading opaque pixels, which were added, and stops before
  // the first pixel that is not (its colour is the caller's to turn into a matrix value).
  size_t AddPixels(const uint32_t* pixels, size_t n);
  bool Finish(std::vector<int32_t>& palette, int32_t& count);
  // Between AddColours calls of a tree begun without transparency: takes the limit and the
  // transparent slot of a picture with transparency, when the tree never held more than 255
  // leaves (it is then the tree that limit would have built). False, nothing changed,
  // otherwise.
  bool TightenForTransparency();

 private:
  // 64-bit: a leaf may gather every pixel of the largest decodable picture, and 255 times
  // that is far beyond 32 bits.
  struct Sums {
    int64_t red = 0, green = 0, blue = 0, pixels = 0;
  };
  struct Node {
    int16_t leaf = 0;
    int16_t inList = 0;
    Sums sums;  // of all pixels gathered in the node (leaves only; the plain form)
    int32_t child[8] = {};
    int32_t next = 0;
    uint16_t slot = 0;  // the fast form's place of a leaf's sums, 0 before its first pixel
  };
  // Adds a colour from the root down, splitting each channel's range at its midpoint.
  void OctreeAddColor(uint8_t r, uint8_t g, uint8_t b);
  // The same walk for a colour whose path is `path` (the slots of every level, the first
  // level highest); gives the slot of the leaf the colour ends in.
  uint16_t AddColorOnPath(uint8_t r, uint8_t g, uint8_t b, uint32_t path);
  // Gives the number of values taken (kPixels: up to the first pixel that is not opaque).
  template <bool kPixels>
  size_t AddKeyed(const uint32_t* values, size_t n);
  uint16_t NewSlot();
  void ReduceToLimit();
  bool OctreeReduce();
  int32_t OctreeNewNode();
  void OctreeFreeNode(int32_t node);
  Sums LeafSums(const Node& node) const;

  std::vector<Node> pool_;
  int32_t inUse_ = 0;
  int32_t freeHead_ = 0;
  int32_t maxDepth_ = 1;
  std::vector<int32_t> reducible_;
  int32_t leaves_ = 0;
  int32_t peakLeaves_ = 0;  // the most leaves the tree has held
  int32_t limit_ = 256;
  bool hasTransparency_ = false;
  bool failed_ = false;

  // Fast form: a colour's path through the tree is fixed by its channels, and the leaf a
  // path ends in changes only when a merge makes that leaf's parent the leaf. leafOf_ holds,
  // for every path that has one, its leaf's slot; a merge points the whole range of paths
  // under the merged node at it. The sums of the at most 257 leaves sit together in slots_,
  // so that a pixel touches only them.
  bool fast_;
  bool keyed_ = false;
  std::vector<uint16_t> leafOf_;
  std::vector<uint32_t> pathOf_;  // per node, the path bits of the levels above and at it
  uint32_t pathBits_[256] = {};   // a channel value's bit of every level, at its level's slot place
  // A leaf's sums: those folded in, and two recent parts that runs of pixels take in turn
  // (a run of the same leaf as the one before adds to the other part, so it does not wait on
  // that run's store). A part packs two 32-bit sums in a word, pixels << 32 | red and
  // green << 32 | blue: two additions a run in place of four. The parts are folded in
  // before their red, green or blue sums could pass 32 bits.
  struct Part {
    uint64_t pixelsRed = 0, greenBlue = 0;
  };
  struct alignas(64) SlotSums {
    Sums folded;
    Part part[2];
  };
  static constexpr size_t kFoldEvery = (uint64_t{1} << 32) / 256;  // pixels
  static void AddPart(Sums& sums, const Part& p);
  void FoldParts();
  std::vector<SlotSums> slots_;  // slot 0 unused
  size_t sinceFold_ = 0;         // pixels added to the parts since they were last folded in
  std::vector<uint16_t> freeSlots_;
};

}  // namespace codecs
