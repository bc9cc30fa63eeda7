#pragma once
// Writing half of the GIF codec: one GIF89a image with a global colour table of at most 256
// entries, at most one transparent index and LZW-coded data; no interlacing or animation.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "codecs/host.h"

namespace codecs {

class NearestPaletteEntry;

class cGIFwriter {
 public:
  cGIFwriter();
  ~cGIFwriter();

  // AdaptivePalette: in, whether the octree may reduce a picture of too many colours; out,
  // whether a reduced palette (octree or fixed) was used. OpaquenessTolerance is the lowest
  // alpha at which a partly transparent pixel is still written opaque.
  bool SaveAsGIF(const Host& cHost, const std::string& Filename, std::vector<uint8_t>& outStream,
                 bool& AdaptivePalette, uint8_t OpaquenessTolerance);

  // false: the plain forms of every step (colour rows, octree, nearest entry, LZW), kept
  // as the reference of the fast ones; both write the same bytes.
  void SetFastPaths(bool fast) { fast_ = fast; }

 private:
  // One row of the colour matrix: RGB colour values, or -1 for a transparent pixel; y is
  // the host's memory row (0 the bottom row). True when every pixel of the row is opaque.
  // next: the row that will be read after this one, or -1.
  bool ColourRow(int32_t y, int32_t* out, int32_t next = -1) const;
  bool ColourRowPlain(int32_t y, int32_t* out) const;
  // The fast form's opaque rows go to the octree and the nearest entry as the picture holds
  // them: a row's pixels (each step tests their alpha as it reads them).
  const uint32_t* Pixels(int32_t y) const;
  bool BuildExactPalette(std::vector<int32_t>& row);
  void BuildOctreePalette(std::vector<int32_t>& row, bool& built);
  void BuildHalftonePalette();
  int32_t PixelToPaletteIndex(int32_t value);
  void EncodeImage(int32_t bits, std::vector<int32_t>& row);

  bool fast_ = true;
  const Host* host_ = nullptr;
  uint8_t tolerance_ = 0;
  int32_t width_ = 0, height_ = 0;
  bool transparency_ = false;
  bool alphaKnown_ = false;  // transparency_ holds for the whole picture
  std::vector<int32_t> palette_;  // entries from 1
  int32_t count_ = 0;
  std::unique_ptr<NearestPaletteEntry> nearest_;  // octree or fixed palette: pixels go to the nearest entry
  std::vector<uint8_t> out_;
};

}  // namespace codecs
