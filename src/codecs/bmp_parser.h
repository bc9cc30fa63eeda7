#pragma once
// BMP codec: pictures and bitmap handles into a host, host images out as uncompressed BMP
// (24 bpp, or 32 bpp premultiplied on request), and BMP data in (32 bpp directly, every
// other form through the platform's picture loader).
#include <cstdint>
#include <string>
#include <vector>

#include "codecs/bmp_platform.h"
#include "codecs/host.h"

namespace codecs {

class cBMPparser {
 public:
  // The platform layer defaults to the installed one (GetBmpPlatform).
  explicit cBMPparser(const BmpPlatform* platform = GetBmpPlatform()) : platform_(platform) {}

  // Exactly one source: stdPic when not null (picture form), else the bitmap Handle.
  bool ConvertstdPicTo32bpp(StdPicture* stdPic, uintptr_t Handle, Host& cHost, int16_t bitCount);

  // Writes the host as a BMP file (Filename not empty) or into outStream.
  bool SaveAsBMP(const Host& cHost, const std::string& Filename, std::vector<uint8_t>& outStream,
                 bool Keep32bppFormat, uint32_t TransparentFillColor);

  // Reads the streamLength bytes at streamOffset (0: to the end of inStream).
  bool LoadStream(const std::vector<uint8_t>& inStream, Host& cHost, int32_t streamOffset = 0,
                  int32_t streamLength = 0);

  int32_t HimetricToPixels(int32_t value, bool horizontal) const;

 private:
  const BmpPlatform* platform_;
};

}  // namespace codecs
