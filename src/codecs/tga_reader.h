#pragma once
// cTGAparser (reading half): TGA image types 1, 2, 3, 9, 10 and 11 at 8, 15, 16, 24 and 32
// bits into a host, with the footer and extension area read only as far as they tell
// whether alpha bits are to be trusted. TGA has no signature: the dispatcher tries it last.
#include <cstdint>
#include <vector>

#include "codecs/host.h"

namespace codecs {

class cTGAparser {
 public:
  // True when the host holds an image afterwards. A stream that is not a readable TGA
  // leaves the host untouched.
  bool LoadStream(const uint8_t* inStream, int64_t streamSize, Host& cHost, int64_t streamOffset = 0,
                  int64_t streamLength = 0);
  bool LoadStream(const std::vector<uint8_t>& inStream, Host& cHost, int64_t streamOffset = 0,
                  int64_t streamLength = 0) {
    return LoadStream(inStream.data(), static_cast<int64_t>(inStream.size()), cHost, streamOffset, streamLength);
  }

 private:
  struct Header {
    uint8_t idLength, colorMapType, imageType;
    uint16_t firstEntry, mapLength;
    uint8_t entrySize;
    uint16_t width, height;
    uint8_t depth, descriptor;
    int32_t bytesPerPixel, entryBytes;
    int64_t mapBytes;
  };
  bool ValidateTGA(Header& h) const;
  bool HasUsableAlpha() const;
  bool LoadTrueColor(const Header& h, Host& host);
  bool LoadColorMapped(const Header& h, Host& host);
  bool DecodeTruePixels(int64_t& pos, uint8_t* row, int32_t bytesPerPixel, int32_t width, bool trustAlpha) const;
  bool DecodeRLEIndices(int64_t& pos, uint8_t* row, int32_t width, const uint8_t* palette) const;
  void Init5BitTable();
  void ConvertPixel(const uint8_t* s, int32_t bytesPerPixel, bool trustAlpha, bool mapEntry, uint8_t* out) const;
  bool EnoughRleData(const Header& h, int64_t dataStart) const;
  void Finish(Host& host) const;

  uint8_t Expand5Bit[32] = {};
  const uint8_t* data_ = nullptr;
  int64_t size_ = 0;
};

}  // namespace codecs
