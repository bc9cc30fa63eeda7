#pragma once
// Writing half of the TGA codec: a host image as a TGA 2.0 file (header, optional colour
// map, raw or run-length coded pixels, optional extension area, footer).
#include <cstdint>
#include <string>
#include <vector>

#include "codecs/host.h"

namespace codecs {

class cTGAwriter {
 public:
  // Builds the file's bytes into outStream; with a Filename writes them to that file too.
  // False for no host or an empty one, a picture above 65535 pixels in either direction
  // (the header cannot hold it), or a file that could not be written.
  bool SaveAsTGA(const std::string& Filename, std::vector<uint8_t>& outStream, const Host* cHost,
                 bool AllowPreMultipliedPixels, bool Compress, bool ReduceBitDepth);

  // Run-length packets of `height` rows of `width` pixels of `bpp` bytes; no packet
  // crosses a row. Returns the coded length.
  static size_t EncodeRLE(std::vector<uint8_t>& coded, const uint8_t* data, int32_t bpp, int32_t width, int32_t height);

 private:
  bool BuildTGA(std::vector<uint8_t>& outStream, const Host& host, bool AllowPreMultipliedPixels, bool Compress,
                bool ReduceBitDepth);
  static bool BuildTGAPalette(const Host& host, std::vector<uint8_t>& data, std::vector<uint8_t>& colourMap,
                              bool& isGrey);
  static void WritePixels32(std::vector<uint8_t>& data, const Host& host, int32_t alphaKind);
  static void BuildExtensionArea(std::vector<uint8_t>& area);
};

}  // namespace codecs
