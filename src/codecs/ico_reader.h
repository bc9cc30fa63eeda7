#pragma once
// cICOparser: Windows icon and cursor files. The directory entry nearest to a wanted size
// and depth is decoded into the host: bitmap entries with their AND mask or alpha bytes,
// PNG entries through the PNG reader. The directory properties describe the file without
// decoding it.
#include <cstdint>
#include <vector>

#include "codecs/host.h"
#include "codecs/png_reader.h"

namespace codecs {

class cICOparser {
 public:
  // Parses the directory of the icon data at streamOffset (streamLength 0: to the end of
  // the buffer; the variable then receives the length used); with a host, decodes the best
  // entry into it. Entry offsets count from streamOffset.
  bool LoadStream(const uint8_t* inStream, int64_t streamSize, int32_t desiredWidth, int32_t desiredHeight,
                  Host* cHost, int64_t streamOffset, int64_t& streamLength, int32_t icoBitDepth,
                  uintptr_t GlobalToken = 0);
  bool LoadStream(const std::vector<uint8_t>& inStream, int32_t desiredWidth, int32_t desiredHeight, Host* cHost,
                  int32_t icoBitDepth = 32) {
    int64_t length = 0;
    return LoadStream(inStream.data(), static_cast<int64_t>(inStream.size()), desiredWidth, desiredHeight, cHost, 0,
                      length, icoBitDepth);
  }

  // An icon or cursor handle into the host as 32 bpp with alpha.
  bool ConvertstdPicTo32bpp(uintptr_t Handle, Host& cHost);

  // Directory properties; Index runs from 1 to IconCount.
  int32_t Height(int32_t Index) const;
  int32_t Width(int32_t Index) const;
  bool IsIconPNG(int32_t Index) const;
  int32_t bitDepth(int32_t Index) const;
  int32_t IconCount() const { return static_cast<int32_t>(entries_.size()); }
  int32_t ColorCount(int32_t Index) const;
  int64_t ColorByteOffset(int32_t Index) const;

  // Handed on to the PNG reader for PNG entries.
  GdiplusLoadFunc gdiplusLoad;
  std::optional<PngZlibFuncs> zlib;

  // The entry chosen by the last load (1-based), for tests.
  int32_t chosen() const { return chosen_; }

 private:
  struct Entry {
    uint8_t width, height, colorCount, reserved;
    uint16_t planes, bitCount;
    uint32_t bytesInRes, imageOffset;
    uint32_t headerSize;  // the first field of the entry's data (bitmap entries)
  };
  int32_t SelectBestIcon(int32_t desiredWidth, int32_t desiredHeight, int32_t depth) const;
  bool ReadPNGIconHeader(Entry& e) const;
  bool DecodeBitmapEntry(const Entry& e, Host& host) const;
  bool ApplyIconMasks(const Entry& e, Host& host) const;
  int64_t XorMaskSize(const Entry& e) const;
  int64_t AndMaskSize(const Entry& e) const;
  int64_t MaskByteOffset(const Entry& e) const;
  int64_t HeaderSize(const Entry& e) const;
  int64_t ColorByteOffsetOf(const Entry& e) const;
  int32_t ColorCountOf(const Entry& e) const;
  static int32_t EntryWidth(const Entry& e) { return e.width == 0 ? 256 : e.width; }
  static int32_t EntryHeight(const Entry& e) { return e.height == 0 ? 256 : e.height; }
  const Entry* At(int32_t Index) const;

  uint16_t type_ = 0;
  std::vector<Entry> entries_;
  const uint8_t* data_ = nullptr;
  int64_t size_ = 0;
  int32_t chosen_ = 0;
};

}  // namespace codecs
