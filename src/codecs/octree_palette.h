#pragma once
// Octree colour reduction for the GIF writer: every level halves each channel's range at
// its midpoint, the deepest branches merge while there are too many leaves, and each leaf's
// average colour becomes a palette entry (in node-number order).
#include <cstdint>
#include <vector>

namespace codecs {

class OctreePalette {
 public:
  // matrix: RGB colour values (red in bits 0-7) or -1 for transparent pixels. palette gets
  // the entries from index 1 (index 0 unused) and count their number, plus the transparent
  // slot (value 0) when hasTransparency. False when no palette within the limit was found.
  bool BuildOctreePalette(const std::vector<int32_t>& matrix, bool hasTransparency, uint8_t maxDepth,
                          std::vector<int32_t>& palette, int32_t& count);

 private:
  struct Node {
    int16_t leaf = 0;
    int16_t inList = 0;
    // 64-bit: a leaf may gather every pixel of the largest decodable picture, and 255 times
    // that is far beyond 32 bits.
    int64_t red = 0, green = 0, blue = 0, pixels = 0;
    int32_t child[8] = {};
    int32_t next = 0;
  };
  // Adds a colour from the root down, splitting each channel's range at its midpoint.
  void OctreeAddColor(uint8_t r, uint8_t g, uint8_t b);
  bool OctreeReduce();
  int32_t OctreeNewNode();
  void OctreeFreeNode(int32_t node);

  std::vector<Node> pool_;
  int32_t inUse_ = 0;
  int32_t freeHead_ = 0;
  int32_t maxDepth_ = 1;
  std::vector<int32_t> reducible_;
  int32_t leaves_ = 0;
};

}  // namespace codecs
