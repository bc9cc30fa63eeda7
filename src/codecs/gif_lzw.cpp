/*
 * Rebuilds the encoder's dictionary while reading codes and writes out the palette indices they
 * stand for. A string is a chain of entries, each holding its last index and the code of the
 * string before it. Each accepted code after the first since a clear also adds the previous string
 * plus one index, until the table is full.
 */
#include "codecs/gif_lzw.h"

namespace codecs {

bool DecodeGifLzw(const uint8_t* data, size_t size, int32_t minCodeSize, uint8_t* out, size_t pixels) {
  if (minCodeSize < 2 || minCodeSize > 8) return false;
  constexpr int32_t kMaxCodes = 4096;
  uint16_t prefix[kMaxCodes];
  uint8_t suffix[kMaxCodes];
  uint8_t first[kMaxCodes];
  uint16_t length[kMaxCodes];
  const int32_t clear = 1 << minCodeSize;
  const int32_t endCode = clear + 1;
  for (int32_t i = 0; i < clear; ++i) {
    prefix[i] = 0;
    suffix[i] = static_cast<uint8_t>(i);
    first[i] = static_cast<uint8_t>(i);
    length[i] = 1;
  }
  int32_t codeSize = minCodeSize + 1;
  int32_t next = clear + 2;
  int32_t prev = -1;
  size_t outPos = 0;
  size_t bytePos = 0;
  uint32_t bitBuffer = 0;
  int32_t bitCount = 0;

  // At most 11 bits wait before a byte is added, so 32 bits are enough.
  while (outPos < pixels) {
    while (bitCount < codeSize && bytePos < size) {
      bitBuffer |= static_cast<uint32_t>(data[bytePos++]) << bitCount;
      bitCount += 8;
    }
    if (bitCount < codeSize) break;  // the data ends
    const int32_t code = static_cast<int32_t>(bitBuffer & ((1u << codeSize) - 1));
    bitBuffer >>= codeSize;
    bitCount -= codeSize;

    if (code == clear) {
      codeSize = minCodeSize + 1;
      next = clear + 2;
      prev = -1;
      continue;
    }
    if (code == endCode) break;

    int32_t emit;
    if (prev < 0) {
      if (code >= clear) break;  // the first code after a clear must be a root
      emit = code;
    } else if (code < next) {
      emit = code;
      // A full table stays in use with 12-bit codes until a clear.
      if (next < kMaxCodes) {
        prefix[next] = static_cast<uint16_t>(prev);
        suffix[next] = first[code];
        first[next] = first[prev];
        length[next] = static_cast<uint16_t>(length[prev] + 1);
        ++next;
      }
    } else if (code == next && next < kMaxCodes) {
      // The code names the entry being added now, so its last index is its own first one: with
      // minCodeSize 2, codes 1, 6 give 1, then 1 1.
      prefix[next] = static_cast<uint16_t>(prev);
      suffix[next] = first[prev];
      first[next] = first[prev];
      length[next] = static_cast<uint16_t>(length[prev] + 1);
      emit = next++;
    } else {
      break;  // a code that names no entry
    }

    // The string of `emit`, written from its end; only the part that fits is kept.
    const size_t len = length[emit];
    size_t skip = 0;
    if (outPos + len > pixels) skip = outPos + len - pixels;
    int32_t c = emit;
    for (size_t i = len; i-- > 0;) {
      // With outPos 8, len 5 and pixels 10, skip is 3: the walk passes three entries before it
      // writes.
      if (i < len - skip) out[outPos + i] = suffix[c];
      c = prefix[c];
    }
    outPos += len - skip;
    prev = code;
    // Storing entry 7 makes next 8, so the following code is read with 4 bits.
    if (next == (1 << codeSize) && codeSize < 12) ++codeSize;
  }
  return true;
}

}  // namespace codecs
