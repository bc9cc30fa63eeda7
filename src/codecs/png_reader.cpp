/*
 * Turns a PNG held in memory or in an open file into pixels in a host image. Both entry points
 * lend the host to the parser for one call of ParsePNG, which tests the signature, offers the data
 * to the GDI+ loader and otherwise walks the chunks. IHDR sets the geometry that the later chunks
 * rely on, PLTE and tRNS fill the colour tables, and the IDAT contents are joined in one buffer.
 * That buffer is inflated and turned into rows only once IEND has been reached without a failure.
 */
#include "codecs/png_reader.h"

#include <unistd.h>

#include <cstring>
#include <exception>

#include "codecs/decode_limits.h"
#include "codecs/mod_parsers.h"
#include "codecs/png_zlib_binding.h"

namespace codecs {

namespace {

uint32_t Be32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}
// Reads the stored chunk CRC. The file holds it big-endian, so the bytes AE 42 60 82 come out
// reversed as 0x826042AE; CheckChunkCRC swaps the computed CRC to match.
uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
}

// A single read may deliver less than asked, so this loops until count bytes are in. End of file
// and errors both return false, with dest possibly part filled.
bool ReadAll(int fd, uint8_t* dest, int64_t count) {
  while (count > 0) {
    const ssize_t n = ::read(fd, dest, static_cast<size_t>(count));
    if (n <= 0) return false;
    dest += n;
    count -= n;
  }
  return true;
}

bool TypeIs(const uint8_t* p, const char* name) { return std::memcmp(p, name, 4) == 0; }

// Depth and colour-type pairs of the PNG standard; others would give meaningless sizes.
bool AllowedPair(uint8_t depth, uint8_t colorType) {
  switch (colorType) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2: case 4: case 6: return depth == 8 || depth == 16;
    default: return false;
  }
}

}  // namespace

// Indexed by pass number, 1 to 7 for the interlace passes. Pass 2, {0, 4, 8, 8}, takes column 4 of
// every eighth column in rows 0, 8, 16 and so on.
const cPNGparser::Pass cPNGparser::passTable[9] = {
    {0, 0, 1, 1},  // unused
    {0, 0, 8, 8}, {0, 4, 8, 8}, {4, 0, 8, 4}, {0, 2, 4, 4}, {2, 0, 4, 2}, {0, 1, 2, 2}, {1, 0, 2, 1},
    {0, 0, 1, 1},  // the whole image
};

cPNGparser::cPNGparser() = default;

bool cPNGparser::LoadStream(const uint8_t* Stream, int64_t streamSize, Host& dibClass, int64_t streamOffset,
                            int64_t streamLength, uintptr_t GlobalToken) {
  if (Stream == nullptr || streamSize <= 0 || streamOffset < 0 || streamOffset >= streamSize) return false;
  if (streamLength == 0) streamLength = streamSize - streamOffset;
  // Comparing with the remaining size, not adding offset and length, keeps the test free of
  // overflow.
  if (streamLength < 0 || streamLength > streamSize - streamOffset) return false;
  bytes_ = Stream + streamOffset;
  bytesSize_ = streamLength;
  host = &dibClass;
  // The empty file name is what selects stream mode in ParsePNG. The byte view is borrowed from
  // the caller, so it is dropped right after the call.
  const bool result = ParsePNG(-1, std::string(), streamLength, GlobalToken);
  bytes_ = nullptr;
  bytesSize_ = 0;
  host = nullptr;
  return result;
}

// The name must not be empty, since ParsePNG would then take the call for a stream. The descriptor
// is left open, at whatever position parsing reached.
bool cPNGparser::LoadFile(intptr_t FileHandle, const std::string& Filename, Host& dibClass, uintptr_t GlobalToken) {
  if (Filename.empty() || FileHandle < 0) return false;
  host = &dibClass;
  const bool result = ParsePNG(FileHandle, Filename, 0, GlobalToken);
  fileChunk_.clear();
  fileChunk_.shrink_to_fit();
  bytes_ = nullptr;
  bytesSize_ = 0;
  host = nullptr;
  return result;
}

bool cPNGparser::IsPNGSignature() const {
  static const uint8_t sig[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
  return bytesSize_ >= 8 && std::memcmp(bytes_, sig, 4) == 0 && std::memcmp(bytes_ + 4, sig + 4, 4) == 0;
}

// The result turns true once the signature matches or GDI+ loads the data; later chunk or decoding
// failures do not turn it back to false.
bool cPNGparser::ParsePNG(intptr_t fileHandle, const std::string& fileName, int64_t size, uintptr_t token) {
  trnsKey = -1;
  const bool streamMode = fileName.empty();
  const int fd = static_cast<int>(fileHandle);
  bool result = false;
  if (streamMode) {
    if (!IsPNGSignature()) return false;
    result = true;
    if (gdiplusLoad && gdiplusLoad(std::string(), bytes_, bytesSize_, *host, token)) {
      imgWidth = host->Width();
      imgHeight = host->Height();
      return true;
    }
  } else {
    const off_t end = ::lseek(fd, 0, SEEK_END);
    size = end < 0 ? 0 : static_cast<int64_t>(end);
    // Files of 56 bytes or less skip the signature test and can only succeed through GDI+. With 57
    // bytes the read comes up short, which does no harm: the buffer is zero-filled and the
    // signature sits in the first 8 bytes.
    if (size > 56) {
      fileChunk_.assign(58, 0);
      ::lseek(fd, 0, SEEK_SET);
      ReadAll(fd, fileChunk_.data(), 58);
      bytes_ = fileChunk_.data();
      bytesSize_ = 58;
      if (!IsPNGSignature()) return false;
      result = true;
    }
    if (gdiplusLoad && gdiplusLoad(fileName, nullptr, 0, *host, token)) {
      imgWidth = host->Width();
      imgHeight = host->Height();
      return true;
    }
    ::lseek(fd, 8, SEEK_SET);
  }

  // The collection buffer starts at half the data size and grows by a quarter of it.
  if (!WithinDecodeBytes(size / 2 + 1)) return result;
  std::vector<uint8_t> collected(static_cast<size_t>(size / 2 + 1), 0);
  int64_t collectedLength = 0;
  zlibAvailable_ = IsZlibAvailable();
  // End of the current chunk, counted from the start of the PNG in both modes. Only stream mode
  // also uses offset; file mode relies on the descriptor's position.
  int64_t endOffset = 8;
  int64_t offset = 8;
  int64_t expected = 0;
  bool failed = false;

  for (;;) {
    uint32_t length;
    if (streamMode) {
      if (offset + 4 > bytesSize_) {
        failed = true;  // the next length lies beyond the data
        break;
      }
      length = Be32(bytes_ + offset);
    } else {
      uint8_t b[4];
      if (!ReadAll(fd, b, 4)) {
        failed = true;
        break;
      }
      length = Be32(b);
    }
    // PNG chunk lengths stop at 2^31 - 1, so a set top bit is an error.
    if (length & 0x80000000u) {
      failed = true;
      break;
    }
    // The 12 bytes are length, type and CRC: a 13-byte IHDR moves the end from 8 to 33. Testing it
    // against the size before touching the chunk bounds the stream accesses below and keeps a
    // false length from forcing a huge allocation in file mode.
    endOffset += static_cast<int64_t>(length) + 12;
    if (endOffset > size) {
      failed = true;
      break;
    }
    int64_t typeOffset;
    uint32_t storedCRC = 0;
    if (streamMode) {
      typeOffset = offset + 4;
      if (zlibAvailable_) storedCRC = Le32(bytes_ + typeOffset + 4 + length);
    } else {
      // The buffer holds type and data together, the span the CRC covers, so the type is at offset
      // 0 here.
      fileChunk_.resize(static_cast<size_t>(length) + 4);
      uint8_t crc[4];
      if (!ReadAll(fd, fileChunk_.data(), static_cast<int64_t>(length) + 4) || !ReadAll(fd, crc, 4)) {
        failed = true;
        break;
      }
      bytes_ = fileChunk_.data();
      bytesSize_ = static_cast<int64_t>(fileChunk_.size());
      typeOffset = 0;
      if (zlibAvailable_) storedCRC = Le32(crc);
    }
    const uint8_t* type = bytes_ + typeOffset;
    // This is the only exit that does not set failed. Data that stops before IEND is therefore
    // never decoded.
    if (TypeIs(type, "IEND")) break;
    if (length != 0) {
      int32_t status = 0;
      if (TypeIs(type, "IHDR")) {
        status = ReadIHDR(length, typeOffset, expected, storedCRC);
      } else if (TypeIs(type, "PLTE")) {
        status = ReadPLTE(length, typeOffset, storedCRC);
      } else if (TypeIs(type, "tRNS")) {
        status = ReadTRNS(length, typeOffset, storedCRC);
      } else if (TypeIs(type, "IDAT")) {
        // A stored CRC of 0 means there is nothing to test, as when zlib is absent. CheckChunkCRC
        // returns false in that case, so calling it without this guard would reject the chunk.
        if (storedCRC != 0 && !CheckChunkCRC(type, static_cast<int64_t>(length) + 4, storedCRC)) {
          status = 1;
        } else {
          // With 1000 bytes of input the buffer starts at 501. If 400 bytes are held and 200 more
          // arrive, 600 exceeds 500 and it grows to 600 + 250 + 1 = 851, leaving room for further
          // chunks.
          if (collectedLength + length > static_cast<int64_t>(collected.size()) - 1) {
            const int64_t grown = collectedLength + length + size / 4 + 1;
            if (!WithinDecodeBytes(grown)) {
              status = 1;
            } else {
              collected.resize(static_cast<size_t>(grown), 0);
            }
          }
          if (status == 0) {
            std::memcpy(collected.data() + collectedLength, type + 4, length);
            collectedLength += length;
          }
        }
      }
      if (status != 0) {
        failed = true;
        break;
      }
    }
    if (streamMode) offset += static_cast<int64_t>(length) + 12;
  }

  // The view still points into fileChunk_, so it has to go together with the contents.
  if (!streamMode) {
    fileChunk_.clear();
    bytes_ = nullptr;
    bytesSize_ = 0;
  }
  if (failed || collectedLength == 0) return result;
  DecodeImageData(collected, collectedLength, expected);
  return result;
}

// Returns 0 when accepted and 1 when refused. The members are written only after every check has
// passed, so a refused header leaves the earlier geometry alone.
int32_t cPNGparser::ReadIHDR(int64_t length, int64_t typeOffset, int64_t& expected, uint32_t storedCRC) {
  if (storedCRC != 0 && !CheckChunkCRC(bytes_ + typeOffset, length + 4, storedCRC)) return 1;
  const int64_t data = typeOffset + 4;
  // A short IHDR takes its missing fields from the bytes after it, as far as they are held.
  if (data + 13 > bytesSize_) return 1;
  const uint8_t* p = bytes_ + data;
  // Values from 2^31 up become negative here and fail the test for less than 1.
  const int32_t width = static_cast<int32_t>(Be32(p));
  const int32_t height = static_cast<int32_t>(Be32(p + 4));
  if (width < 1 || height < 1) return 1;
  if (p[10] != 0 || p[11] != 0) return 1;
  const uint8_t depth = p[8], colorType = p[9], interlace = p[12];
  if (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16) return 1;
  if (colorType != 0 && colorType != 2 && colorType != 3 && colorType != 4 && colorType != 6) return 1;
  if (interlace > 1) return 1;
  if (!AllowedPair(depth, colorType)) return 1;
  // The limit is 67108863 pixels: 8192 x 8191 passes, 8192 x 8192 is one pixel too many.
  if (int64_t{width} * height > INT32_MAX / 32) return 1;  // width x 32 x height within 32 bits
  if (!WithinDecodeCeiling(width, height)) return 1;
  imgWidth = width;
  imgHeight = height;
  imgBitDepth = depth;
  imgColorType = colorType;
  imgInterlace = interlace;
  expected = CalcInflatedSize(false);
  expectedSize_ = expected;
  return 0;
}

// Greyscale types ignore the chunk and keep their generated ramp. Setting hasPalette stops
// BuildDefaultPalette from replacing what is stored here.
int32_t cPNGparser::ReadPLTE(int64_t length, int64_t typeOffset, uint32_t storedCRC) {
  if (imgColorType == 0 || imgColorType == 4) return 0;
  if (storedCRC != 0 && !CheckChunkCRC(bytes_ + typeOffset, length + 4, storedCRC)) return 1;
  if (length % 3 != 0) return 1;
  const uint8_t* p = bytes_ + typeOffset + 4;
  palette.assign(p, p + length);
  hasPalette = true;
  return 0;
}

// Returns 0 on every path: an unusable tRNS costs the transparency, not the picture. A trnsKey of
// -1 means no transparency.
int32_t cPNGparser::ReadTRNS(int64_t length, int64_t typeOffset, uint32_t storedCRC) {
  if (imgColorType == 4 || imgColorType == 6) return 0;
  if (imgBitDepth == 0) return 0;  // before any IHDR the tables it needs do not exist
  if (storedCRC != 0 && !CheckChunkCRC(bytes_ + typeOffset, length + 4, storedCRC)) return 0;
  const uint8_t* p = bytes_ + typeOffset + 4;
  trnsBytes.assign(p, p + length);
  if (imgColorType == 0) {
    if (length < 2) return 0;
    trnsKey = imgBitDepth == 16 ? p[1] : (((1 << imgBitDepth) - 1) & p[1]);
  } else if (imgColorType == 2) {
    if (length < 6) return 0;
    // Packs the low byte of each 16-bit sample: 00 FF 00 80 00 00 gives 0xFF8000.
    trnsKey = p[1] * 65536 + p[3] * 256 + p[5];
  } else if (imgColorType == 3) {
    // Entries the chunk omits are opaque, and 256 of them cover any index of up to 8 bits. The key
    // of 0 merely marks that transparency exists, for the SetAlpha choice later.
    if (trnsBytes.size() < 256) trnsBytes.resize(256, 255);
    trnsKey = 0;
  }
  return 0;
}

// Depths below 8 count as one whole byte per pixel. The division by 8 is exact for types 2, 4 and
// 6 because AllowedPair admits them only with 8 or 16 bits.
void cPNGparser::GetPixelSizes(int32_t& bytesPerPixel, int32_t& bitsPerPixel) const {
  const int32_t depth = imgBitDepth;
  switch (imgColorType) {
    case 6: bytesPerPixel = depth / 8 * 4; bitsPerPixel = depth * 4; break;
    case 4: bytesPerPixel = depth / 8 * 2; bitsPerPixel = depth * 2; break;
    case 2: bytesPerPixel = depth / 8 * 3; bitsPerPixel = depth * 3; break;
    case 0: bytesPerPixel = depth == 16 ? 2 : 1; bitsPerPixel = depth; break;
    default: bytesPerPixel = 1; bitsPerPixel = depth; break;
  }
}

// Rounds up to whole bytes: 10 pixels of 1 bit take (10 + 7) / 8 = 2 bytes.
int64_t cPNGparser::CalcRowBytes(int32_t bitsPerPixel, int64_t pixels) const {
  return (bitsPerPixel * pixels + 7) / 8;
}

// Whole steps give one column each, and a remainder adds one if it reaches past the start column.
// In pass 2, width 5 gives 0 + 1 columns, while width 4 gives none.
int64_t cPNGparser::PassColumns(int32_t pass) const {
  const Pass& p = passTable[pass];
  return imgWidth / p.colStep + ((imgWidth % p.colStep) > p.startCol ? 1 : 0);
}

int64_t cPNGparser::PassRows(int32_t pass) const {
  const Pass& p = passTable[pass];
  return imgHeight / p.rowStep + ((imgHeight % p.rowStep) > p.startRow ? 1 : 0);
}

// exact false: the size the format's reader announces (passes without columns still count
// their filter bytes); exact true: the bytes the rows really take.
int64_t cPNGparser::CalcInflatedSize(bool exact) const {
  int32_t bytesPerPixel, bitsPerPixel;
  GetPixelSizes(bytesPerPixel, bitsPerPixel);
  int64_t total = 0;
  if (imgInterlace == 0) {
    total = imgHeight * (CalcRowBytes(bitsPerPixel, imgWidth) + 1);
  } else {
    for (int32_t pass = 1; pass <= 7; ++pass) {
      const int64_t columns = PassColumns(pass), rows = PassRows(pass);
      // For a 1 x 1 image of 8-bit grey the exact size is 2 bytes. The announced size is 5, as
      // passes 2, 4 and 6 each add a filter byte for a row without columns.
      if (exact && (columns == 0 || rows == 0)) continue;
      total += rows * (CalcRowBytes(bitsPerPixel, columns) + 1);
    }
  }
  // An overflow becomes 0, which DecodeImageData refuses.
  return total > INT32_MAX ? 0 : total;
}

// Runs after all chunks, when it is known whether a PLTE came. Grey gets an even ramp; indexed
// colour without a palette gets black, with entry 1 white at depth 1.
void cPNGparser::BuildDefaultPalette() {
  if ((imgColorType != 0 && imgColorType != 3) || hasPalette) return;
  palette.assign(768, 0);
  hasPalette = true;
  if (imgColorType == 0) {
    if (imgBitDepth == 16) return;
    const int32_t top = (1 << imgBitDepth) - 1;
    for (int32_t n = 1; n <= top; ++n) {
      // The top value 1, 3, 15 or 255 divides 255 exactly, so the ramp ends at full white. At
      // depth 2 the steps are 0, 85, 170 and 255.
      const uint8_t v = static_cast<uint8_t>(255 / top * n);
      palette[3 * n] = palette[3 * n + 1] = palette[3 * n + 2] = v;
    }
  } else if (imgBitDepth == 1) {
    palette[3] = palette[4] = palette[5] = 255;
  }
}

// The output buffer has the announced size, but only the exact size must be filled. Nothing is
// created in the host until inflation has yielded enough bytes.
bool cPNGparser::DecodeImageData(std::vector<uint8_t>& collected, int64_t collectedLength, int64_t expected) {
  if (expected <= 0 || imgWidth <= 0 || imgHeight <= 0) return false;
  const int64_t required = CalcInflatedSize(true);
  // DEFLATE expands at most 1032 times: a larger picture cannot come out of this data.
  if (required > 1032 * static_cast<int64_t>(collected.size()) + 1024) return false;
  if (!WithinDecodeBytes(expected)) return false;
  std::vector<uint8_t> inflated(static_cast<size_t>(expected), 0);
  int64_t expectedVar = expected;
  bool inflatedOk = false;
  int64_t produced = 0;
  if (zlibAvailable_ && ZlibUncompress(inflated.data(), expectedVar, collected.data(), collectedLength)) {
    inflatedOk = true;
    produced = expectedVar;
  }
  // The own decoder starts again from the beginning of the data, so whatever a failed zlib call
  // wrote does not count.
  if (!inflatedOk) {
    inflatedOk = inflater_.Inflate(inflated.data(), expected, collected.data(),
                                   static_cast<int64_t>(collected.size()), expectedVar, false);
    produced = inflater_.produced();
  }
  // Frees the compressed data before the host allocates the picture, which lowers peak memory.
  collected.clear();
  collected.shrink_to_fit();
  if (!inflatedOk) return false;
  if (produced < required) return false;  // the image data ends early: no picture with blank rows

  BuildDefaultPalette();
  if (!host->InitializeDIB(imgWidth, imgHeight)) return false;
  const bool ok = imgInterlace ? DecodeInterlaced(inflated) : DecodeNonInterlaced(inflated);
  if (!ok) {
    // Rows may already have been written, so the partial picture is removed.
    host->DestroyDIB();
    return false;
  }
  if (imgColorType == 4 || imgColorType == 6) {
    host->SetAlpha(AlphaComplex);
  } else {
    host->SetAlpha(trnsKey != -1 ? AlphaSimple : AlphaNone);
  }
  host->SetImageType(imgPNG);
  return true;
}

// zlib binding: the reader tests chunk CRCs and tries zlib's uncompress only when zlib is
// there. A library that lacks an export counts as a failed call.
bool cPNGparser::IsZlibAvailable() {
  // Functions set by the image object take precedence over the real binding. Both must be present,
  // or zlib counts as absent for the whole parse.
  activeZlib_ = zlib ? *zlib : MakePngReaderZlibFuncs();
  return static_cast<bool>(activeZlib_.crc32) && static_cast<bool>(activeZlib_.uncompress);
}

// The data must start at the chunk type, and count includes its 4 bytes. A computed CRC of 0
// counts as a mismatch.
bool cPNGparser::CheckChunkCRC(const uint8_t* data, int64_t count, uint32_t storedCRC) const {
  if (!zlibAvailable_) return false;
  try {
    const uint32_t crc = activeZlib_.crc32(data, static_cast<uint64_t>(count));
    return crc != 0 && static_cast<uint32_t>(SwapLong(static_cast<int32_t>(crc))) == storedCRC;
  } catch (const std::exception&) {
    return false;
  }
}

// On entry destLength is the capacity of dest, on return the number of bytes produced. A reported
// length above the capacity is not taken over.
bool cPNGparser::ZlibUncompress(uint8_t* dest, int64_t& destLength, const uint8_t* src, int64_t srcLength) const {
  if (!zlibAvailable_) return false;
  uint64_t len = static_cast<uint64_t>(destLength);
  int status;
  try {
    status = activeZlib_.uncompress(dest, len, src, static_cast<uint64_t>(srcLength));
  } catch (const std::exception&) {
    return false;
  }
  if (len <= static_cast<uint64_t>(destLength)) destLength = static_cast<int64_t>(len);
  return status == 0;
}

}  // namespace codecs
