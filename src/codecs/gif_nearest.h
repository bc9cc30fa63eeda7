#pragma once
// The nearest entry of a reduced GIF palette for a colour: least squared RGB distance, the
// lowest index among equals. The fast form answers from cells of the colour cube that hold
// only the entries that can be nearest to some colour inside them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace codecs {

class NearestPaletteEntry {
 public:
  enum class Form {
    kPlain,  // every lookup measures every entry: the reference of the others
    kSse2,   // the cells, measured four entries at a time
    kBest,   // the cells, measured eight at a time where the processor has AVX2
  };
  // entries: RGB colour values (red in bits 0-7), at most 256.
  NearestPaletteEntry(const int32_t* entries, int32_t count, Form form = Form::kBest);

  // The 0-based index of the entry nearest to colour (an RGB value; its top byte is ignored).
  uint8_t Find(int32_t colour);
  // Find for a row of colour matrix values; -1 (a transparent pixel) gives transparentIndex.
  void FindRow(const int32_t* colours, int32_t n, uint8_t transparentIndex, uint8_t* out);
  // Find for a row of pixels as the picture holds them, B, G, R, A words: true when all of
  // them are opaque. False leaves out unspecified (the row is then one for FindRow).
  bool FindPixels(const uint32_t* pixels, int32_t n, uint8_t* out);

 private:
  struct alignas(32) Cell {
    uint32_t c[8];
  };
  uint8_t FindPlain(uint32_t colour) const;
  uint8_t FindLong(uint32_t colour) const;
  // The cell of colour, built when first met; null when its candidates are a long list.
  const Cell* CellOf(uint32_t colour);

  // kPixels: gives the AND of the words (its top byte 0xFF when every pixel is opaque).
  template <bool kPixels, uint8_t (*kEight)(const uint32_t*, uint32_t)>
  uint32_t RowLoop(const uint32_t* words, int32_t n, uint8_t transparentIndex, uint8_t* out);
  void RowSse2(const uint32_t* words, int32_t n, uint8_t transparentIndex, uint8_t* out);
  bool PixelsSse2(const uint32_t* words, int32_t n, uint8_t* out);
  void RowAvx2(const uint32_t* words, int32_t n, uint8_t transparentIndex, uint8_t* out);
  bool PixelsAvx2(const uint32_t* words, int32_t n, uint8_t* out);
  uint32_t BuildCell(uint32_t colour, uint32_t cell);
  // The candidates of a cell among those of the cell around it (the AVX2 form with kBest).
  uint32_t Select(const uint32_t* from, size_t n, uint32_t corner, int32_t side, uint32_t* out) const;
  const std::vector<uint32_t>& MiddleCell(uint32_t colour);
  const std::vector<uint32_t>& CoarseCell(uint32_t colour);

  Form form_;
  std::vector<uint32_t> entries_;  // R | G << 8 | B << 16 | index << 24
  // Cells of 64, 16 and 8 levels per channel: each coarser cell's candidates narrow to the
  // finer cells inside it. The fine cells are numbered by interleaving the bits of their
  // channels, so that near colours have near cells in memory.
  std::vector<std::vector<uint32_t>> coarse_, middle_;
  std::vector<uint8_t> coarseBuilt_, middleBuilt_;
  uint32_t spread_[256] = {};  // a channel's fine-cell bits, interleaved (bit i at 3i)
  // Per fine cell, one of the states below; its Cell holds its candidates (a cell of fewer
  // than eight repeats its first), or for a long list the offset in long_ of its count and
  // candidates.
  enum : uint8_t { kEight = 0, kLongList = 1, kUnbuilt = 2 };
  std::vector<uint8_t> state_;
  std::unique_ptr<Cell[]> cells_;
  std::vector<uint32_t> long_;
  uint32_t longAt_ = 0;  // where CellOf found a long list
};

}  // namespace codecs
