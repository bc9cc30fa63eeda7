#pragma once
// cPNGparser: reads a PNG from a byte range or an open file into a host image. GDI+ is
// asked first (through the loader the image object hands in); when it declines, the reader
// walks the chunks itself, inflates the image data (zlib when present, else its own
// DEFLATE decoder) and turns the filtered rows into bottom-up premultiplied BGRA.
//
// Nothing the file says is trusted: every field is checked before use, the picture size
// against the library's decode ceiling, and image data that ends early is refused.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "codecs/deflate_decoder.h"
#include "codecs/host.h"

namespace codecs {

// Loads a file (by name, when not empty) or a byte range into the host through GDI+; true
// on success (the host then holds the image and its type). Absent: GDI+ is not there.
using GdiplusLoadFunc =
    std::function<bool(const std::string& filename, const uint8_t* data, int64_t size, Host& host, uintptr_t token)>;

// zlib as the reader sees it. Empty functions: no zlib (chunk CRCs are then not tested
// and the own inflater runs).
struct PngZlibFuncs {
  std::function<uint32_t(const uint8_t* data, uint64_t size)> crc32;
  // zlib's uncompress: returns its status, destLength in/out.
  std::function<int(uint8_t* dest, uint64_t& destLength, const uint8_t* src, uint64_t srcLength)> uncompress;
};

class cPNGparser {
 public:
  cPNGparser();

  // The PNG occupies streamLength bytes from streamOffset (0: to the end of the buffer).
  // True when the data was taken to be a PNG (good signature, or GDI+ loaded it), not
  // when pixels were decoded: callers test the host.
  bool LoadStream(const uint8_t* Stream, int64_t streamSize, Host& dibClass, int64_t streamOffset = 0,
                  int64_t streamLength = 0, uintptr_t GlobalToken = 0);
  bool LoadStream(const std::vector<uint8_t>& Stream, Host& dibClass, int64_t streamOffset = 0,
                  int64_t streamLength = 0, uintptr_t GlobalToken = 0) {
    return LoadStream(Stream.data(), static_cast<int64_t>(Stream.size()), dibClass, streamOffset, streamLength,
                      GlobalToken);
  }
  // FileHandle: an open, readable file descriptor (the caller opens and closes it).
  bool LoadFile(intptr_t FileHandle, const std::string& Filename, Host& dibClass, uintptr_t GlobalToken = 0);

  // Hooks the image object sets: the GDI+ loader (absent: GDI+ declines) and zlib (unset:
  // the zlib binding is probed once per parse; set: these functions stand for zlib).
  GdiplusLoadFunc gdiplusLoad;
  std::optional<PngZlibFuncs> zlib;

  // Geometry, public for the tests of the size rules.
  int32_t imgWidth = 0;
  int32_t imgHeight = 0;
  uint8_t imgBitDepth = 0;
  uint8_t imgColorType = 0;
  uint8_t imgInterlace = 0;
  int32_t trnsKey = -1;
  // The inflated size the last IHDR announced (0 after an overflow).
  int64_t expectedSize() const { return expectedSize_; }

 private:
  friend struct PngPixelStage;

  bool ParsePNG(intptr_t fileHandle, const std::string& fileName, int64_t size, uintptr_t token);
  bool IsPNGSignature() const;
  int32_t ReadIHDR(int64_t length, int64_t typeOffset, int64_t& expected, uint32_t storedCRC);
  int32_t ReadPLTE(int64_t length, int64_t typeOffset, uint32_t storedCRC);
  int32_t ReadTRNS(int64_t length, int64_t typeOffset, uint32_t storedCRC);
  int64_t CalcInflatedSize(bool exact) const;
  void GetPixelSizes(int32_t& bytesPerPixel, int32_t& bitsPerPixel) const;
  int64_t CalcRowBytes(int32_t bitsPerPixel, int64_t pixels) const;
  void BuildDefaultPalette();
  bool DecodeImageData(std::vector<uint8_t>& collected, int64_t collectedLength, int64_t expected);
  bool DecodeNonInterlaced(std::vector<uint8_t>& inflated);
  bool DecodeInterlaced(std::vector<uint8_t>& inflated);

  // The zlib binding.
  bool IsZlibAvailable();
  bool CheckChunkCRC(const uint8_t* data, int64_t count, uint32_t storedCRC) const;
  bool ZlibUncompress(uint8_t* dest, int64_t& destLength, const uint8_t* src, int64_t srcLength) const;

  // Pass geometry: start row, start column, row step, column step; pass 8 is the whole image.
  struct Pass {
    int32_t startRow, startCol, rowStep, colStep;
  };
  static const Pass passTable[9];
  int64_t PassColumns(int32_t pass) const;
  int64_t PassRows(int32_t pass) const;

  // Bytes of the chunk in hand: a view of the caller's range (stream mode) or the chunk read
  // from the file (file mode).
  const uint8_t* bytes_ = nullptr;
  int64_t bytesSize_ = 0;
  std::vector<uint8_t> fileChunk_;

  std::vector<uint8_t> palette;
  bool hasPalette = false;
  std::vector<uint8_t> trnsBytes;
  int64_t expectedSize_ = 0;
  bool zlibAvailable_ = false;
  PngZlibFuncs activeZlib_;
  Host* host = nullptr;
  DeflateDecoder inflater_;
};

}  // namespace codecs
