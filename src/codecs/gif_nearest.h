#pragma once
// The nearest entry of a reduced GIF palette for a colour: least squared RGB distance, the
// lowest index among equals. The fast form answers from cells of the colour cube that hold
// only the entries that can be nearest to some colour inside them.
#include <cstdint>
#include <memory>
#include <vector>

namespace codecs {

class NearestPaletteEntry {
 public:
  // entries: RGB colour values (red in bits 0-7), at most 256. fast false: every lookup
  // measures every entry; kept as the reference of the fast form.
  NearestPaletteEntry(const int32_t* entries, int32_t count, bool fast = true);

  // The 0-based index of the entry nearest to colour (an RGB value; its top byte is ignored).
  uint8_t Find(int32_t colour);

 private:
  struct alignas(16) Quad {
    uint32_t c[4];
  };
  uint8_t FindPlain(uint32_t colour) const;
  uint8_t FindInList(const uint32_t* list, uint32_t n, uint32_t colour) const;
  void BuildFineCell(uint32_t colour, uint32_t cell);
  const std::vector<uint32_t>& MiddleCell(uint32_t colour);
  const std::vector<uint32_t>& CoarseCell(uint32_t colour);

  bool fast_;
  std::vector<uint32_t> entries_;  // R | G << 8 | B << 16 | index << 24
  // Cells of 64, 16 and 4 levels per channel: each coarser cell's candidates narrow to the
  // finer cells inside it. The fine cells are numbered by interleaving the bits of their
  // channels, so that near colours have near cells in memory.
  std::vector<std::vector<uint32_t>> coarse_, middle_;
  std::vector<uint8_t> coarseBuilt_, middleBuilt_;
  uint32_t spread_[256] = {};  // a channel's fine-cell bits, interleaved (bit i at 3i)
  // Per fine cell: 0 not built, 1 its candidates are the four of quads_ (a cell of fewer
  // repeats its first), 2 more than four, in long_ from the offset in its quad's c[0]
  // (the count, then the candidates).
  std::vector<uint8_t> state_;
  std::unique_ptr<Quad[]> quads_;
  std::vector<uint32_t> long_;
};

}  // namespace codecs
