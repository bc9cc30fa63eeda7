#include "codecs/deflate_decoder.h"

#include <algorithm>
#include <cstring>

namespace codecs {

namespace {

constexpr int32_t kLenBase[32] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27, 31,
                                  35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258, 0,  0,  0};
constexpr uint8_t kLenExtra[32] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2,
                                   3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0, 0, 0, 0};
// Codes 30 and 31 are the Deflate64 distances; they are decoded in every mode.
constexpr int32_t kDistBase[32] = {1,    2,    3,    4,    5,    7,     9,     13,    17,    25,   33,
                                   49,   65,   97,   129,  193,  257,   385,   513,   769,   1025, 1537,
                                   2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577, 32769, 49153};
constexpr uint8_t kDistExtra[32] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6,
                                    7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14};
constexpr uint8_t kClOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

constexpr int kPrimaryBits = 10;

// A code table: a direct table over the first kPrimaryBits bits of the (reversed) code
// for the short codes, and a canonical walk for the rare longer ones.
struct Table {
  int32_t maxBits = 0;
  int32_t primaryBits = 0;
  uint16_t count[16] = {};
  uint16_t sorted[288] = {};
  uint32_t primary[1 << kPrimaryBits] = {};  // symbol << 4 | length; 0 = longer code
};

uint32_t Reverse(uint32_t code, int32_t n) {
  uint32_t r = 0;
  for (int32_t i = 0; i < n; ++i) {
    r = (r << 1) | (code & 1);
    code >>= 1;
  }
  return r;
}

int32_t Completeness(const uint16_t* count, int32_t maxBits) {
  int32_t left = 1;
  for (int32_t len = 1; len <= maxBits; ++len) {
    left = 2 * left - count[len];
    if (left < 0) return left;
  }
  return left;
}

// Returns the code's status; the table is usable only for status 0.
int32_t Build(Table& t, const uint8_t* lengths, int32_t n) {
  std::memset(t.count, 0, sizeof t.count);
  t.maxBits = 0;
  for (int32_t s = 0; s < n; ++s) {
    ++t.count[lengths[s]];
    t.maxBits = std::max<int32_t>(t.maxBits, lengths[s]);
  }
  t.count[0] = 0;
  const int32_t status = Completeness(t.count, t.maxBits);
  if (status != 0 || t.maxBits == 0) return status == 0 ? 1 : status;

  uint16_t offs[17];
  uint32_t next[17];
  offs[1] = 0;
  for (int32_t len = 1; len < 16; ++len) offs[len + 1] = static_cast<uint16_t>(offs[len] + t.count[len]);
  // RFC 1951 3.2.2: next[len] is the first code of that length.
  uint32_t code = 0;
  for (int32_t len = 1; len < 16; ++len) {
    code = (code + t.count[len - 1]) << 1;
    next[len] = code;
  }
  t.primaryBits = std::min(t.maxBits, kPrimaryBits);
  const uint32_t size = 1u << t.primaryBits;
  std::memset(t.primary, 0, size * sizeof(uint32_t));
  for (int32_t s = 0; s < n; ++s) {
    const int32_t len = lengths[s];
    if (len == 0) continue;
    t.sorted[offs[len]++] = static_cast<uint16_t>(s);
    const uint32_t c = next[len]++;
    if (len <= t.primaryBits) {
      const uint32_t entry = static_cast<uint32_t>(s) << 4 | static_cast<uint32_t>(len);
      for (uint32_t i = Reverse(c, len); i < size; i += 1u << len) t.primary[i] = entry;
    }
  }
  return 0;
}

const Table& FixedLit() {
  static const Table table = [] {
    Table t;
    uint8_t lengths[288];
    std::fill(lengths, lengths + 144, 8);
    std::fill(lengths + 144, lengths + 256, 9);
    std::fill(lengths + 256, lengths + 280, 7);
    std::fill(lengths + 280, lengths + 288, 8);
    Build(t, lengths, 288);
    return t;
  }();
  return table;
}

const Table& FixedDist() {
  static const Table table = [] {
    Table t;
    uint8_t lengths[32];
    std::fill(lengths, lengths + 32, 5);
    Build(t, lengths, 32);
    return t;
  }();
  return table;
}

struct Failure {
  int32_t status;
};

// LSB-first bit reader. Bytes past the input read as 0; `pos` then runs past `length`,
// and the callers decide whether such bits may be used.
class BitReader {
 public:
  BitReader(const uint8_t* in, int64_t length) : in_(in), length_(length) {}

  [[gnu::always_inline]] void Refill() {
    if (bitCount_ > 56) return;
    if (pos_ + 8 <= length_) {
      uint64_t word;
      std::memcpy(&word, in_ + pos_, 8);
      buffer_ |= word << bitCount_;
      pos_ += (63 - bitCount_) >> 3;
      bitCount_ |= 56;
      return;
    }
    if (Consumed() > length_ * 8 + 64) throw Failure{DeflateDecoder::kRunaway};
    while (bitCount_ <= 56) {
      const uint64_t byte = pos_ < length_ ? in_[pos_] : 0;
      buffer_ |= byte << bitCount_;
      ++pos_;
      bitCount_ += 8;
    }
  }

  int64_t Consumed() const { return pos_ * 8 - bitCount_; }

  // A header field or extra bits: all of them must lie inside the input.
  [[gnu::always_inline]] uint32_t GetBits(int32_t n) {
    if (n == 0) return 0;
    Refill();
    const int64_t end = Consumed() + n;
    if (pos_ > length_ && end > length_ * 8) throw Failure{DeflateDecoder::kReadPastInput};
    highWater_ = std::max(highWater_, end);
    const uint32_t v = static_cast<uint32_t>(buffer_ & ((uint64_t{1} << n) - 1));
    Drop(n);
    return v;
  }

  // One symbol; missing bits past the input read as 0.
  [[gnu::always_inline]] uint32_t Decode(const Table& t) {
    Refill();
    highWater_ = std::max(highWater_, Consumed() + t.maxBits);
    const uint32_t entry = t.primary[buffer_ & ((1u << t.primaryBits) - 1)];
    if (entry != 0) {
      Drop(static_cast<int32_t>(entry & 15));
      return entry >> 4;
    }
    // Longer than the direct table: walk the canonical code one bit at a time.
    int32_t code = 0, first = 0, index = 0;
    uint64_t bits = buffer_;
    for (int32_t len = 1; len <= t.maxBits; ++len) {
      code |= static_cast<int32_t>(bits & 1);
      bits >>= 1;
      const int32_t count = t.count[len];
      if (code - count < first) {
        Drop(len);
        return t.sorted[index + (code - first)];
      }
      index += count;
      first = (first + count) << 1;
      code <<= 1;
    }
    throw Failure{DeflateDecoder::kBadTables};  // unreachable for a complete code
  }

  // The index of the next byte the byte-wise reader of the format would load: it fills
  // only as far as each request needs, and never past the input.
  int64_t LoadedBytes() const { return std::min(length_, (highWater_ + 7) / 8); }

  // Moves to a byte position, the bit buffer empty (after a stored block).
  void Seek(int64_t bytePos) {
    pos_ = bytePos;
    buffer_ = 0;
    bitCount_ = 0;
    highWater_ = bytePos * 8;
  }

 private:
  void Drop(int32_t n) {
    buffer_ >>= n;
    bitCount_ -= n;
  }

  const uint8_t* in_;
  int64_t length_;
  int64_t pos_ = 0;
  uint64_t buffer_ = 0;
  int32_t bitCount_ = 0;
  int64_t highWater_ = 0;
};

int32_t ReadDynamicTables(BitReader& br, Table& lit, Table& dist) {
  const int32_t hlit = static_cast<int32_t>(br.GetBits(5));
  const int32_t hdist = static_cast<int32_t>(br.GetBits(5)) + 1;
  const int32_t hclen = static_cast<int32_t>(br.GetBits(4));
  uint8_t clLengths[19] = {};
  for (int32_t i = 0; i < hclen + 4; ++i) clLengths[kClOrder[i]] = static_cast<uint8_t>(br.GetBits(3));
  Table cl;
  if (Build(cl, clLengths, 19) != 0) return -1;

  const int32_t total = hlit + 257 + hdist;
  uint8_t lengths[288 + 32 + 1] = {};
  int32_t i = 0;
  while (i < total) {
    const uint32_t sym = br.Decode(cl);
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
    if (i + repeat > total) return -6;
    std::memset(lengths + i, value, static_cast<size_t>(repeat));
    i += repeat;
  }
  if (Build(lit, lengths, hlit + 257) != 0) return -1;
  return Build(dist, lengths + hlit + 257, hdist);
}

}  // namespace

int32_t HuffmanCodeStatus(const uint8_t* lengths, int32_t count) {
  uint16_t counts[16] = {};
  int32_t maxBits = 0;
  for (int32_t s = 0; s < count; ++s) {
    if (lengths[s] > 15) return -1;
    ++counts[lengths[s]];
    maxBits = std::max<int32_t>(maxBits, lengths[s]);
  }
  counts[0] = 0;
  return Completeness(counts, maxBits);
}

bool DeflateDecoder::Inflate(uint8_t* out, int64_t outSize, const uint8_t* in, int64_t inLength, int64_t bound,
                             bool deflate64) {
  status_ = 0;
  produced_ = 0;
  if (bound < 0) bound = 0;
  int64_t outPos = 0;
  BitReader br(in, inLength);
  br.Seek(2);  // the zlib header is not read
  Table dynLit, dynDist;
  try {
    for (;;) {
      const uint32_t final = br.GetBits(1);
      const uint32_t type = br.GetBits(2);
      if (type == 0) {
        const int64_t loaded = br.LoadedBytes();
        if (loaded + 4 > inLength - 1) throw Failure{kStoredPastEnd};
        const int64_t q = (br.Consumed() + 7) / 8;
        const uint32_t len = in[q] | in[q + 1] << 8;
        const uint32_t nlen = in[q + 2] | in[q + 3] << 8;
        if (len != (~nlen & 0xFFFFu)) throw Failure{kStoredLength};
        const int64_t start = q + 4;
        if (start + len > inLength) throw Failure{kStoredPastEnd};
        if (outPos + len > bound) throw Failure{kStoredPastEnd};
        if (outPos + len > outSize) throw Failure{kWritePastOutput};
        if (len != 0) std::memcpy(out + outPos, in + start, len);
        outPos += len;
        produced_ = outPos;
        br.Seek(start + len);
      } else if (type == 3) {
        throw Failure{kStoredPastEnd};
      } else {
        const Table* lit;
        const Table* dist;
        if (type == 1) {
          lit = &FixedLit();
          dist = &FixedDist();
        } else {
          if (ReadDynamicTables(br, dynLit, dynDist) != 0) throw Failure{kBadTables};
          lit = &dynLit;
          dist = &dynDist;
        }
        // First position a copy may not write: the bound's successor ends the decode as a
        // success, the buffer's end as a failure.
        const int64_t stop = std::min(bound + 1, outSize);
        const bool stopIsBound = bound + 1 <= outSize;
        for (;;) {
          const uint32_t sym = br.Decode(*lit);
          if (sym < 256) {
            if (outPos >= outSize) throw Failure{kWritePastOutput};
            out[outPos++] = static_cast<uint8_t>(sym);
            continue;
          }
          if (sym == 256) break;
          const uint32_t i = sym - 257;
          int64_t length = kLenBase[i] + br.GetBits(kLenExtra[i]);
          if (deflate64 && length == 258) length = br.GetBits(16) + 3;
          const uint32_t d = br.Decode(*dist);
          const int64_t distance = kDistBase[d] + br.GetBits(kDistExtra[d]);
          if (length == 0) continue;
          if (outPos > bound) {
            produced_ = std::max(produced_, outPos);
            outPos = bound;
            status_ = 0;
            return true;
          }
          if (distance > outPos) throw Failure{kDistanceTooFar};
          bool ends = false;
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
    produced_ = std::max(produced_, outPos);
    status_ = f.status;
    return false;
  }
  produced_ = std::max(produced_, outPos);
  return true;
}

}  // namespace codecs
