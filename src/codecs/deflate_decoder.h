#pragma once
// The PNG reader's own DEFLATE decoder: a zlib-framed stream (the two header bytes are
// skipped unread, the Adler-32 after the final block is not read) of stored, fixed and
// dynamic blocks, inflated into a buffer the caller made at its final size.
//
// Bounds, kept distinct: a stored block that would pass the output bound fails; a copy
// that passes the bound ends the decode as a success; any write beyond the buffer fails.
// Bits wanted by a Huffman symbol beyond the end of the input read as 0; header fields and
// extra bits beyond it fail. Only complete codes are accepted.
#include <cstdint>

namespace codecs {

class DeflateDecoder {
 public:
  // Internal status values (0 is success).
  static constexpr int32_t kStoredPastEnd = -1;   // stored block past input or bound, BTYPE 3
  static constexpr int32_t kStoredLength = -2;    // LEN and NLEN disagree
  static constexpr int32_t kBadTables = 9;        // a code table could not be built
  static constexpr int32_t kReadPastInput = 20;   // header field or extra bits past the input
  static constexpr int32_t kWritePastOutput = 21; // literal or copy beyond the buffer
  static constexpr int32_t kDistanceTooFar = 22;  // copy source before the output's start
  static constexpr int32_t kRunaway = 23;         // symbols decoded far past the input's end

  // Inflates `in` (all `inLength` bytes count as input) into `out` of `outSize` bytes.
  // `bound` is the output bound of the stored-block and copy rules. True when the decode
  // ended without error.
  bool Inflate(uint8_t* out, int64_t outSize, const uint8_t* in, int64_t inLength, int64_t bound,
               bool deflate64 = false);

  // The table-driven fast loop is on by default; off, every symbol takes the careful
  // path (the tests compare the two byte for byte).
  void SetFastLoop(bool on) { fast_ = on; }
  // The fast loop's AVX2 build is taken where the processor has AVX2 and BMI2; off, its
  // plain build (the tests compare the two).
  void SetAvx2(bool on) { avx2_ = on; }
  // The AVX2 build's two forms of the loop: each block takes the one its literal/length
  // code suits (kByCode: the form for runs where length 258 has a short code); the others
  // force one form on every block (the tests compare the forms, the benches time them).
  enum class RunForm { kByCode, kNever, kAlways };
  void SetRunForm(RunForm form) { runForm_ = form; }
  // Blocks of the last Inflate that took the form for runs.
  int32_t runFormBlocks() const { return runFormBlocks_; }

  int32_t status() const { return status_; }
  // Bytes written from the start of the output (the highest written index + 1).
  int64_t produced() const { return produced_; }

 private:
  int32_t status_ = 0;
  int64_t produced_ = 0;
  bool fast_ = true;
  bool avx2_ = true;
  RunForm runForm_ = RunForm::kByCode;
  int32_t runFormBlocks_ = 0;
};

// Builds the canonical code of `count` code lengths (0 = unused). Returns 0 for a
// complete code, a positive value for an incomplete one (all lengths 0 give 1) and a
// negative one for an over-subscribed one. Exposed for the tests of the table rules.
int32_t HuffmanCodeStatus(const uint8_t* lengths, int32_t count);

}  // namespace codecs
