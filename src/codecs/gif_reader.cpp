/*
 * Loads the first image of a GIF held in memory into a host bitmap. LoadStream checks the
 * signature and sets view_ and size_, which the other methods read and which hold only until it
 * returns. ParseGIF walks the blocks up to the image and picks its colour table, then GIFToDIB
 * decompresses the indices and writes B, G, R, A rows. A read past the end throws from At and
 * unwinds to LoadStream.
 */
#include "codecs/gif_reader.h"

#include <cctype>
#include <cstring>
#include <string>

#include "codecs/decode_limits.h"
#include "codecs/gif_lzw.h"

namespace codecs {

namespace {
// A read outside the data, or a frame beyond the decode ceiling: after a good signature
// the load ends with no image.
struct OutOfData {};
}  // namespace

uint8_t cGIFparser::At(int64_t pos) const {
  if (pos < 0 || pos >= size_) throw OutOfData{};
  return view_[pos];
}

// True means the data was taken as a GIF, not that an image exists. A streamLength of 0 means
// everything from streamOffset on.
bool cGIFparser::LoadStream(const uint8_t* inStream, int64_t streamSize, Host& cHost, int64_t streamOffset,
                            int64_t streamLength) {
  if (inStream == nullptr || streamOffset < 0 || streamOffset >= streamSize) return false;
  if (streamLength == 0) streamLength = streamSize - streamOffset;
  if (streamLength < 6 || streamLength > streamSize - streamOffset) return false;
  view_ = inStream + streamOffset;
  size_ = streamLength;
  std::string sig(reinterpret_cast<const char*>(view_), 6);
  for (char& c : sig) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  bool result = false;
  if (sig == "gif89a" || sig == "gif87a") {
    try {
      result = ParseGIF(cHost);
    } catch (const OutOfData&) {
      cHost.DestroyDIB();
      result = true;
    }
  }
  view_ = nullptr;
  size_ = 0;
  return result;
}

// Enters with pos on a length byte and leaves it just past the zero terminator: bytes 2, a, b, 0
// at 10 move it to 13, then 14.
void cGIFparser::SkipSubBlocks(int64_t& pos) const {
  for (uint8_t n = At(pos); n != 0; n = At(pos)) pos += n + 1;
  ++pos;
}

bool cGIFparser::ParseGIF(Host& host) {
  const uint8_t screenPacked = At(10);
  int32_t n = 0;
  int64_t headerLength = 13;
  if (screenPacked & 0x80) {
    // Low bits of 7 give 256 entries, so the blocks start at 13 + 768 = 781.
    n = 1 << ((screenPacked & 7) + 1);
    headerLength = 13 + 3 * n;
  }
  bool transparent = false;
  int32_t transIndex = -1;
  int64_t pos = headerLength;
  for (;;) {
    const uint8_t b = At(pos);
    if (b == 0x00) {
      ++pos;
      continue;
    }
    if (b != 0x21) break;
    const int64_t label = pos + 1;
    switch (At(label)) {
      case 0xFF:
        pos = label + At(label + 1) + 2;
        SkipSubBlocks(pos);
        break;
      case 0xF9:
        // The last such block before the image decides; an index left from an earlier one is
        // ignored once transparent is false.
        transparent = (At(label + 2) & 1) != 0;
        if (transparent) transIndex = At(label + 5);
        pos = label + 7;
        break;
      default:
        pos = label + 1;
        SkipSubBlocks(pos);
        break;
    }
  }
  if (At(pos) != 0x2C) return false;
  const int64_t imageStart = pos;
  const uint8_t packed = At(imageStart + 9);
  int64_t tablePos = 13;
  int64_t dataStart = imageStart + 11;
  // A local table replaces the global one and pushes the image data back by its own length.
  if (packed & 0x80) {
    n = 1 << ((packed & 7) + 1);
    tablePos = imageStart + 10;
    dataStart += 3 * n;
  }
  int64_t end = dataStart;
  SkipSubBlocks(end);
  --end;  // the block terminator
  if (end - imageStart + 1 < 4 || n == 0) return false;
  At(tablePos + 3 * n - 1);  // the colour table lies inside the data
  return GIFToDIB(host, transparent ? transIndex : -1, imageStart, tablePos, n);
}

bool cGIFparser::GIFToDIB(Host& host, int32_t transIndex, int64_t imageStart, int64_t tablePos, int32_t tableSize) {
  const int32_t width = At(imageStart + 5) | At(imageStart + 6) << 8;
  const int32_t height = At(imageStart + 7) | At(imageStart + 8) << 8;
  const uint8_t packed = At(imageStart + 9);
  const int64_t codeSizePos = (packed & 0x80) ? imageStart + 10 + 3 * tableSize : imageStart + 10;
  const int32_t minCodeSize = At(codeSizePos);
  // A frame beyond the decode ceiling is an error of a GIF, not data for the readers after
  // this one: the load ends with no image.
  if (width > 0 && height > 0 && !WithinDecodeCeiling(width, height)) throw OutOfData{};
  if (width <= 0 || height <= 0) return false;

  // The sub-blocks' bytes joined.
  std::vector<uint8_t> lzw;
  for (int64_t p = codeSizePos + 1;;) {
    const uint8_t len = At(p);
    if (len == 0) break;
    // Checking the block's last byte keeps the direct copy below inside the view.
    At(p + len);
    lzw.insert(lzw.end(), view_ + p + 1, view_ + p + 1 + len);
    p += len + 1;
  }
  const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  std::vector<uint8_t> indices(pixels, 0);
  if (!DecodeGifLzw(lzw.data(), lzw.size(), minCodeSize, indices.data(), pixels)) return false;

  // The host's bitmap is requested only after decoding has succeeded, and no read that can throw
  // follows.
  if (!host.InitializeDIB(width, height)) return false;
  uint8_t* bits = host.BitsPointer();
  const uint8_t* table = view_ + tablePos;
  // Interlaced images store rows 0, 8, 16, ..., then 4, 12, ..., then 2, 6, ..., then 1, 3, ...
  const bool interlaced = (packed & 0x40) != 0;
  static const int32_t passStart[4] = {0, 4, 2, 1}, passStep[4] = {8, 8, 4, 2};
  int32_t pass = 0, y = 0;
  for (int32_t stored = 0; stored < height; ++stored) {
    int32_t row = stored;
    if (interlaced) {
      // A loop, since a low image can skip a whole pass: with height 3 the rows go 0, then 8 and 4
      // are both too large, then 2, then 1.
      while (y >= height) {
        ++pass;
        y = passStart[pass];
      }
      row = y;
      y += passStep[pass];
    }
    const uint8_t* src = indices.data() + static_cast<size_t>(stored) * width;
    // Rows are stored bottom up: row 0 lands last in the buffer.
    uint8_t* dst = bits + static_cast<size_t>(height - 1 - row) * width * 4;
    for (int32_t x = 0; x < width; ++x, dst += 4) {
      const uint8_t index = src[x];
      // With no transparency transIndex is -1, which no index byte equals.
      if (index == transIndex) continue;  // stays 0, 0, 0, 0
      if (index < tableSize) {
        dst[0] = table[3 * index + 2];
        dst[1] = table[3 * index + 1];
        dst[2] = table[3 * index];
      }  // an index beyond the table: opaque black
      dst[3] = 255;
    }
  }
  host.SetAlpha(transIndex >= 0 ? AlphaSimple : AlphaNone);
  host.SetImageType(imgGIF);
  return true;
}

}  // namespace codecs
