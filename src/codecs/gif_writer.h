#pragma once
// Writing half of the GIF codec: one GIF89a image with a global colour table of at most 256
// entries, at most one transparent index and LZW-coded data; no interlacing or animation.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "codecs/host.h"

namespace codecs {

class cGIFwriter {
 public:
  // AdaptivePalette: in, whether the octree may reduce a picture of too many colours; out,
  // whether a reduced palette (octree or fixed) was used. OpaquenessTolerance is the lowest
  // alpha at which a partly transparent pixel is still written opaque.
  bool SaveAsGIF(const Host& cHost, const std::string& Filename, std::vector<uint8_t>& outStream,
                 bool& AdaptivePalette, uint8_t OpaquenessTolerance);

 private:
  void BuildColorMask(const Host& host, uint8_t tolerance);
  bool BuildExactPalette();
  void BuildHalftonePalette();
  void BuildNearestMatcher();
  int32_t PixelToPaletteIndex(int32_t value);
  void EncodeLZW(int32_t bits);
  void WriteLZWCode(int32_t code);
  void PutByte(uint8_t b);

  int32_t width_ = 0, height_ = 0;
  bool transparency_ = false;
  std::vector<int32_t> matrix_;   // colours, or -1 for transparent; row 0 the bottom row
  std::vector<int32_t> palette_;  // entries from 1
  int32_t count_ = 0;
  bool matchNearest_ = false;     // octree or fixed palette: pixels go to the nearest entry
  struct Entry {
    int32_t r, g, b, index;
  };
  const std::vector<Entry>& Candidates(int32_t r, int32_t g, int32_t b);
  std::vector<Entry> entries_;
  std::vector<std::vector<Entry>> cells_;  // candidates per cell of the colour cube
  std::vector<bool> cellBuilt_;
  std::vector<uint64_t> nearestKnown_;          // one bit per 24-bit colour
  std::unique_ptr<uint8_t[]> nearestValues_;   // its entry, where known

  uint8_t block_[255] = {};
  int32_t blockPos_ = 1;
  uint32_t accumulator_ = 0;
  int32_t waiting_ = 0;
  int32_t codeWidth_ = 0;
  std::vector<uint8_t> out_;
};

}  // namespace codecs
