/*
 * Decodes a zlib-wrapped DEFLATE or Deflate64 stream into the caller's buffer. Inflate walks the
 * blocks: stored ones are copied, the others get a literal/length and a distance table, then a
 * fast loop takes symbols while there is room and a careful loop takes the rest. Failures thrown
 * here or in the bit reader end as a status and a false result, while a match that runs past bound
 * ends the decode as a success.
 */
#include "codecs/deflate_decoder.h"

#include <algorithm>
#include <cstring>

#include "codecs/cpu_features.h"
#include "codecs/deflate_bits.h"

namespace codecs {

namespace {

using inflate::BitReader;
using inflate::Failure;
using inflate::Table;

// The format sends the code-length lengths in this order so that trailing ones can be left out;
// those not sent stay 0.
constexpr uint8_t kClOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// Returns 0 on success; Inflate turns any other result into kBadTables.
int32_t ReadDynamicTables(BitReader& br, Table& lit, Table& dist) {
  const int32_t hlit = static_cast<int32_t>(br.GetBits(5));
  const int32_t hdist = static_cast<int32_t>(br.GetBits(5)) + 1;
  const int32_t hclen = static_cast<int32_t>(br.GetBits(4));
  uint8_t clLengths[19] = {};
  for (int32_t i = 0; i < hclen + 4; ++i) clLengths[kClOrder[i]] = static_cast<uint8_t>(br.GetBits(3));
  Table cl;
  if (inflate::Build(cl, clLengths, 19, inflate::Kind::kCodeLength) != 0) return -1;

  const int32_t total = hlit + 257 + hdist;
  // The 5-bit counts reach at most 288 and 32, so 320 lengths fit. Both tables share one array
  // because a repeat may start in the first and run on into the second.
  uint8_t lengths[288 + 32 + 1] = {};
  int32_t i = 0;
  while (i < total) {
    const uint32_t sym = inflate::Value(br.Decode(cl));
    if (sym < 16) {
      lengths[i++] = static_cast<uint8_t>(sym);
      continue;
    }
    int32_t repeat;
    uint8_t value = 0;
    if (sym == 16) {
      if (i == 0) return -5;
      value = lengths[i - 1];
      repeat = 3 + static_cast<int32_t>(br.GetBits(2));
    } else if (sym == 17) {
      repeat = 3 + static_cast<int32_t>(br.GetBits(3));
    } else {
      repeat = 11 + static_cast<int32_t>(br.GetBits(7));
    }
    // Checked before the memset, so a repeat cannot write past the announced lengths.
    if (i + repeat > total) return -6;
    std::memset(lengths + i, value, static_cast<size_t>(repeat));
    i += repeat;
  }
  if (inflate::Build(lit, lengths, hlit + 257, inflate::Kind::kLitLen) != 0) return -1;
  return inflate::Build(dist, lengths + hlit + 257, hdist, inflate::Kind::kDistance);
}

}  // namespace

int32_t HuffmanCodeStatus(const uint8_t* lengths, int32_t count) { return inflate::CodeStatus(lengths, count); }

bool DeflateDecoder::Inflate(uint8_t* out, int64_t outSize, const uint8_t* in, int64_t inLength, int64_t bound,
                             bool deflate64) {
  status_ = 0;
  produced_ = 0;
  if (bound < 0) bound = 0;
  int64_t outPos = 0;
  BitReader br(in, inLength);
  br.Seek(2);  // the zlib header is not read
  Table dynLit, dynDist;
  runFormBlocks_ = 0;
  const bool wide = avx2_ && CpuHasAvx2() && CpuHasBmi2();
  try {
    for (;;) {
      const uint32_t final = br.GetBits(1);
      const uint32_t type = br.GetBits(2);
      if (type == 0) {
        // The reader loads whole words ahead, so its pos cannot tell where the block's length
        // field is. This test uses the position a byte-wise reader would have reached.
        const int64_t loaded = br.LoadedBytes();
        if (loaded + 4 > inLength - 1) throw Failure{kStoredPastEnd};
        // Rounds up to a whole byte: a stored block right after the 2-byte header has consumed 19
        // bits, so its length field is at byte 3 and its data at byte 7.
        const int64_t q = (br.Consumed() + 7) / 8;
        const uint32_t len = in[q] | in[q + 1] << 8;
        const uint32_t nlen = in[q + 2] | in[q + 3] << 8;
        // The second field is the complement of the first: 0x0005 goes with 0xFFFA.
        if (len != (~nlen & 0xFFFFu)) throw Failure{kStoredLength};
        const int64_t start = q + 4;
        if (start + len > inLength) throw Failure{kStoredPastEnd};
        // Unlike a match, a stored block that crosses bound is a failure and copies nothing.
        if (outPos + len > bound) throw Failure{kStoredPastEnd};
        if (outPos + len > outSize) throw Failure{kWritePastOutput};
        if (len != 0) std::memcpy(out + outPos, in + start, len);
        outPos += len;
        produced_ = outPos;
        // Drops the bits buffered from the block's own data and resumes after it.
        br.Seek(start + len);
      } else if (type == 3) {
        throw Failure{kStoredPastEnd};
      } else {
        const Table* lit;
        const Table* dist;
        if (type == 1) {
          lit = &inflate::FixedLitLen();
          dist = &inflate::FixedDistance();
        } else {
          if (ReadDynamicTables(br, dynLit, dynDist) != 0) throw Failure{kBadTables};
          lit = &dynLit;
          dist = &dynDist;
        }
        // First position a copy may not write: the bound's successor ends the decode as a
        // success, the buffer's end as a failure.
        const int64_t stop = std::min(bound + 1, outSize);
        // Ending at bound needs one byte of room beyond it: with bound 100, a 100-byte buffer
        // makes a copy past the end a failure.
        const bool stopIsBound = bound + 1 <= outSize;
        // The fast loop needs room for a whole match before the first position a copy may
        // not write; Deflate64's long lengths always take the careful loop.
        const int64_t fastOutEnd = fast_ && !deflate64 ? stop - inflate::kFastOutMargin : 0;
        const bool runs = wide && (runForm_ == RunForm::kAlways ||
                                   (runForm_ == RunForm::kByCode && inflate::TakesRunForm(*lit)));
        const auto fastLoop = runs ? inflate::FastSymbolsAvx2Runs
                              : wide ? inflate::FastSymbolsAvx2
                                     : inflate::FastSymbolsPlain;
        runFormBlocks_ += runs && outPos < fastOutEnd;
        // Each pass tries the fast loop first, then decodes one symbol carefully, such as one the
        // fast loop stopped at.
        for (;;) {
          if (outPos < fastOutEnd) {
            const int32_t failed = fastLoop(br, *lit, *dist, out, outPos, fastOutEnd);
            produced_ = std::max(produced_, outPos);
            if (failed) throw Failure{failed};
          }
          const uint32_t e = br.Decode(*lit);
          if (e & inflate::kLiteral) {
            // Literals are checked against the buffer only; having passed bound is noticed at the
            // next match.
            if (outPos >= outSize) throw Failure{kWritePastOutput};
            out[outPos++] = static_cast<uint8_t>(inflate::Value(e));
            continue;
          }
          int64_t length = 0;  // symbols 286 and 287 copy nothing
          if (e & inflate::kExceptional) {
            if (inflate::Value(e) == 256) break;
          } else {
            // The entry holds the base length, and total bits minus code bits is the number of
            // extra bits: base 11 with one extra bit set gives 12.
            length = inflate::Value(e) + br.GetBits(static_cast<int32_t>(inflate::TotalBits(e) - inflate::CodeBits(e)));
          }
          // With deflate64, a length of 258 is replaced by 3 plus the next 16 bits, 65538 at most.
          if (deflate64 && length == 258) length = br.GetBits(16) + 3;
          const uint32_t d = br.Decode(*dist);
          const int64_t distance =
              inflate::Value(d) + br.GetBits(static_cast<int32_t>(inflate::TotalBits(d) - inflate::CodeBits(d)));
          // Tested only now because a lengthless symbol still consumes its distance code.
          if (length == 0) continue;
          if (outPos > bound) {
            produced_ = std::max(produced_, outPos);
            outPos = bound;
            status_ = 0;
            return true;
          }
          // outPos is also the amount of history available to copy from.
          if (distance > outPos) throw Failure{kDistanceTooFar};
          bool ends = false;
          // With bound 100 and a larger buffer, stop is 101: a match of 10 at position 98 is cut
          // to 3 bytes.
          if (outPos + length > stop) {
            length = stop - outPos;
            ends = true;
          }
          uint8_t* dst = out + outPos;
          const uint8_t* src = dst - distance;
          if (distance >= length) {
            std::memcpy(dst, src, static_cast<size_t>(length));
          } else if (distance == 1) {
            std::memset(dst, *src, static_cast<size_t>(length));
          } else {
            // An overlapping copy repeats the last `distance` bytes: copy whole periods,
            // each from the start of the pattern, doubling the stretch already written.
            int64_t done = 0;
            while (done < length) {
              // For distance 3 and length 10 the pieces are 3, 6 and 1 bytes. None exceeds
              // distance + done, so source and target never overlap within one memcpy.
              const int64_t n = std::min(distance + done, length - done);
              std::memcpy(dst + done, src, static_cast<size_t>(n));
              done += n;
            }
          }
          outPos += length;
          if (ends) {
            produced_ = outPos;
            if (!stopIsBound) throw Failure{kWritePastOutput};
            outPos = bound;
            return true;
          }
        }
        produced_ = std::max(produced_, outPos);
      }
      if (final) break;
    }
  } catch (const Failure& f) {
    // The throw may come from the bit reader, after literals that produced_ does not yet count.
    produced_ = std::max(produced_, outPos);
    status_ = f.status;
    return false;
  }
  produced_ = std::max(produced_, outPos);
  return true;
}

}  // namespace codecs
