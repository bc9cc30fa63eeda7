#pragma once
// cGIFparser (reading half): the first image of GIF data into a host, with the transparency
// of the graphic control extension before it. Opaque GIFs load with Alpha 0; with a
// transparent index that index gets alpha 0 and every other pixel 255 (Alpha 1).
#include <cstdint>
#include <vector>

#include "codecs/host.h"

namespace codecs {

class cGIFparser {
 public:
  // The GIF occupies streamLength bytes from streamOffset (0: to the end of the buffer).
  // True when the image was loaded, and also when the data carried a GIF signature but an
  // error interrupted the work (the host then holds no image). False when the data are
  // not GIF or no image could be decoded.
  bool LoadStream(const uint8_t* inStream, int64_t streamSize, Host& cHost, int64_t streamOffset = 0,
                  int64_t streamLength = 0);
  bool LoadStream(const std::vector<uint8_t>& inStream, Host& cHost, int64_t streamOffset = 0,
                  int64_t streamLength = 0) {
    return LoadStream(inStream.data(), static_cast<int64_t>(inStream.size()), cHost, streamOffset, streamLength);
  }

 private:
  bool ParseGIF(Host& host);
  void SkipSubBlocks(int64_t& pos) const;
  bool GIFToDIB(Host& host, int32_t transIndex, int64_t imageStart, int64_t tablePos, int32_t tableSize);
  uint8_t At(int64_t pos) const;

  const uint8_t* view_ = nullptr;
  int64_t size_ = 0;
};

}  // namespace codecs
