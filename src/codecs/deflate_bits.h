#pragma once
// The DEFLATE decoder's LSB-first bit reader. Bytes past the input read as 0; `pos` then
// runs past `length`, and the callers decide whether such bits may be used. The fast
// symbol loop works on the same fields directly.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "codecs/deflate_decoder.h"
#include "codecs/deflate_tables.h"

namespace codecs::inflate {

struct Failure {
  int32_t status;
};

struct BitReader {
  BitReader(const uint8_t* in, int64_t length) : in(in), length(length) {}

  // Fills the buffer to at least 56 bits. The word load adds whole bytes only; the bits
  // it leaves above `bitCount` are the next byte's own, so the next load ORs the same
  // values over them.
  [[gnu::always_inline]] void Refill() {
    if (bitCount > 56) return;
    if (pos + 8 <= length) {
      uint64_t word;
      std::memcpy(&word, in + pos, 8);
      buffer |= word << bitCount;
      pos += (63 - bitCount) >> 3;
      bitCount |= 56;
      return;
    }
    if (Consumed() > length * 8 + 64) throw Failure{DeflateDecoder::kRunaway};
    while (bitCount <= 56) {
      const uint64_t byte = pos < length ? in[pos] : 0;
      buffer |= byte << bitCount;
      ++pos;
      bitCount += 8;
    }
  }

  int64_t Consumed() const { return pos * 8 - bitCount; }

  // A header field or extra bits: all of them must lie inside the input.
  [[gnu::always_inline]] uint32_t GetBits(int32_t n) {
    if (n == 0) return 0;
    Refill();
    const int64_t end = Consumed() + n;
    if (pos > length && end > length * 8) throw Failure{DeflateDecoder::kReadPastInput};
    highWater = std::max(highWater, end);
    const uint32_t v = static_cast<uint32_t>(buffer & ((uint64_t{1} << n) - 1));
    Drop(n);
    return v;
  }

  // One symbol's entry, its code consumed (not its extra bits); missing bits past the
  // input read as 0.
  [[gnu::always_inline]] uint32_t Decode(const Table& t) {
    Refill();
    highWater = std::max(highWater, Consumed() + t.maxBits);
    const uint32_t e = Lookup(t, buffer);
    Drop(static_cast<int32_t>(CodeBits(e)));
    return e;
  }

  // The index of the next byte the byte-wise reader of the format would load: it fills
  // only as far as each request needs (a symbol asks for its table's longest code), and
  // never past the input.
  int64_t LoadedBytes() const { return std::min(length, (highWater + 7) / 8); }

  // Moves to a byte position, the bit buffer empty (after a stored block).
  void Seek(int64_t bytePos) {
    pos = bytePos;
    buffer = 0;
    bitCount = 0;
    highWater = bytePos * 8;
  }

  void Drop(int32_t n) {
    buffer >>= n;
    bitCount -= n;
  }

  const uint8_t* in;
  int64_t length;
  int64_t pos = 0;
  uint64_t buffer = 0;
  int32_t bitCount = 0;
  int64_t highWater = 0;
};

// Decodes literals and matches while the input and the output leave room for a whole
// symbol with its extra bits and its copy: no bound test per byte, no test of the input's
// end. Stops before an end of block and the lengthless symbols 286 and 287, which the
// careful loop takes, and leaves the first 8 bytes of the output to it. The output past
// `outPos` is as it was when the loop returns (short copies write past their end on the
// way, within kFastOutMargin, and put the bytes back).
// Returns 0, or DeflateDecoder::kDistanceTooFar for a copy from before the output.
// Two builds of one loop, with the same results: the plain one for any x86-64 processor,
// and one that moves 32 bytes at a time for processors with AVX2 and BMI2 (CpuHasAvx2(),
// CpuHasBmi2()).
int32_t FastSymbolsPlain(BitReader& br, const Table& lit, const Table& dist, uint8_t* out, int64_t& outPos,
                         int64_t fastOutEnd);
int32_t FastSymbolsAvx2(BitReader& br, const Table& lit, const Table& dist, uint8_t* out, int64_t& outPos,
                        int64_t fastOutEnd);
// The AVX2 build's form for blocks made of runs of one byte (a flat graphic's rows): it
// writes long runs and long copies from far back inside the loop, which a photograph's loop
// pays for, so a block takes it only where its code says runs of 258 are common
// (TakesRunForm). Same results.
int32_t FastSymbolsAvx2Runs(BitReader& br, const Table& lit, const Table& dist, uint8_t* out, int64_t& outPos,
                            int64_t fastOutEnd);

// The longest code for length 258 that marks a block of runs: an encoder gives the symbol
// that makes most of the output a short code (1 or 2 bits in a flat graphic's blocks); a
// photograph's blocks have a long one or none.
constexpr int32_t kRunFormBits = 4;
inline bool TakesRunForm(const Table& lit) { return lit.runBits != 0 && lit.runBits <= kRunFormBits; }

// The room the fast loop needs past its last output position and its last input byte.
constexpr int64_t kFastOutMargin = 258 + 16;
constexpr int64_t kFastInMargin = 16;

}  // namespace codecs::inflate
