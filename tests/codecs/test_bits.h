#pragma once
// Hand-made DEFLATE streams for the decoder tests: an LSB-first bit writer with the fixed
// codes and canonical codes of any length table.
#include <cstdint>
#include <vector>

namespace qmtest {

inline std::vector<uint32_t> CanonicalCodes(const std::vector<int>& lengths) {
  int count[16] = {};
  for (int l : lengths) ++count[l];
  count[0] = 0;
  uint32_t next[16] = {};
  uint32_t code = 0;
  for (int len = 1; len < 16; ++len) {
    code = (code + count[len - 1]) << 1;
    next[len] = code;
  }
  std::vector<uint32_t> codes(lengths.size());
  for (size_t s = 0; s < lengths.size(); ++s)
    if (lengths[s]) codes[s] = next[lengths[s]]++;
  return codes;
}

class BitWriter {
 public:
  // `n` bits of value, least significant first.
  BitWriter& Put(uint32_t value, int n) {
    for (int i = 0; i < n; ++i) Bit((value >> i) & 1);
    return *this;
  }
  // A Huffman code, most significant bit first.
  BitWriter& Code(uint32_t code, int len) {
    for (int i = len - 1; i >= 0; --i) Bit((code >> i) & 1);
    return *this;
  }
  BitWriter& FixedLit(int sym) {
    if (sym < 144) return Code(0x30 + sym, 8);
    if (sym < 256) return Code(0x190 + sym - 144, 9);
    if (sym < 280) return Code(sym - 256, 7);
    return Code(0xC0 + sym - 280, 8);
  }
  BitWriter& FixedDist(int code) { return Code(code, 5); }
  // A match with the fixed codes: RFC 1951's length and distance codes and their extra bits.
  BitWriter& FixedMatch(int length, int distance) {
    static const int kLenBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                     31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static const int kDistBase[30] = {1,    2,    3,    4,    5,    7,    9,     13,    17,    25,
                                      33,   49,   65,   97,   129,  193,  257,   385,   513,   769,
                                      1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    int c = 28;
    while (kLenBase[c] > length) --c;
    FixedLit(257 + c).Put(static_cast<uint32_t>(length - kLenBase[c]), c < 8 || c == 28 ? 0 : (c - 4) / 4);
    int d = 29;
    while (kDistBase[d] > distance) --d;
    return FixedDist(d).Put(static_cast<uint32_t>(distance - kDistBase[d]), d < 4 ? 0 : (d - 2) / 2);
  }

  std::vector<uint8_t> Bytes() const { return bytes_; }
  // With a zlib header in front and four checksum bytes (not checked) behind.
  std::vector<uint8_t> Zlib() const {
    std::vector<uint8_t> z(bytes_.size() + 6, 0);
    z[0] = 0x78;
    z[1] = 0x01;
    for (size_t i = 0; i < bytes_.size(); ++i) z[i + 2] = bytes_[i];
    return z;
  }

 private:
  void Bit(uint32_t b) {
    if (bit_ == 0) bytes_.push_back(0);
    bytes_.back() |= static_cast<uint8_t>(b << bit_);
    bit_ = (bit_ + 1) & 7;
  }
  std::vector<uint8_t> bytes_;
  int bit_ = 0;
};

}  // namespace qmtest
