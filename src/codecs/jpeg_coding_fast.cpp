// The JPEG encoder's fast coding of a scan whose components are all 1 x 1: the plain block
// coding's symbols and bits, read from each block's DC, zigzag mask and non-zero ACs, into
// a bit buffer that stores four finished bytes at once when none of them is 0xFF.
#include <algorithm>
#include <cstring>

#include "codecs/jpeg_values.h"
#include "codecs/jpeg_writer.h"

namespace codecs {
namespace {

class BitSink {
 public:
  // Bytes go to out from pos on; no byte may be written at limit or beyond.
  BitSink(uint8_t* out, size_t pos, size_t limit) : out_(out), pos_(pos), limit_(limit) {}

  // The low `length` bits of value (length at most 32), most significant first.
  void Put(uint32_t value, int32_t length) {
    acc_ = acc_ << length | (value & ((uint64_t{1} << length) - 1));
    bits_ += length;
    if (bits_ >= 32) Flush32();
  }

  // Completes the last byte with 1-bits and writes what waits; gives the end position.
  size_t Finish() {
    if (bits_ % 8 != 0) {
      const int32_t pad = 8 - bits_ % 8;
      Put((1u << pad) - 1, pad);
    }
    while (bits_ >= 8) {
      bits_ -= 8;
      Byte(static_cast<uint8_t>(acc_ >> bits_));
    }
    return pos_;
  }

 private:
  void Flush32() {
    bits_ -= 32;
    const uint32_t w = static_cast<uint32_t>(acc_ >> bits_);
    // A byte of 0xFF is followed by a stuffed 0: those words, and the words near the end of
    // the buffer, go out a byte at a time.
    const uint32_t inverted = ~w;
    const bool hasFF = ((inverted - 0x01010101u) & ~inverted & 0x80808080u) != 0;
    if (hasFF || pos_ + 4 > limit_) {
      for (int32_t shift = 24; shift >= 0; shift -= 8) Byte(static_cast<uint8_t>(w >> shift));
      return;
    }
    const uint8_t bytes[4] = {static_cast<uint8_t>(w >> 24), static_cast<uint8_t>(w >> 16),
                              static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(w)};
    std::memcpy(out_ + pos_, bytes, 4);
    pos_ += 4;
  }

  void Byte(uint8_t b) {
    Store(b);
    if (b == 0xFF) Store(0);
  }

  void Store(uint8_t b) {
    if (pos_ >= limit_) throw JpegError(9, "Subscript out of range");
    out_[pos_++] = b;
  }

  uint8_t* out_;
  size_t pos_, limit_;
  uint64_t acc_ = 0;
  int32_t bits_ = 0;
};

}  // namespace

void cJPGWriter::EncodeScanFast(const std::vector<int32_t>& comps, const std::vector<int32_t>& dcSel,
                                const std::vector<int32_t>& acSel, int32_t first, int32_t last) {
  const size_t start = out_.size();
  out_.resize(std::max(outLimit_, start));
  BitSink sink(out_.data(), start, outLimit_);
  const int32_t ns = last - first + 1;
  const size_t blocks = comps_[comps[first]].nonZero.size();
  int32_t pred[3] = {};
  const int16_t* acs[3] = {};
  for (int32_t i = 0; i < ns; ++i) acs[i] = comps_[comps[first + i]].ac.data();
  for (size_t block = 0; block < blocks; ++block) {
    for (int32_t i = 0; i < ns; ++i) {
      const Component& comp = comps_[comps[first + i]];
      const HuffTable& dc = dc_[dcSel[first + i]];
      const HuffTable& ac = ac_[acSel[first + i]];
      const int32_t d = comp.dc[block] - pred[i];
      pred[i] = comp.dc[block];
      int32_t c = jpeg::Category(d);
      // A code and its extra bits go out together: the same bits in the same order.
      sink.Put((static_cast<uint32_t>(dc.code[c]) << c) | (static_cast<uint32_t>(d >= 0 ? d : d - 1) & ((1u << c) - 1)),
               dc.length[c] + c);
      int32_t lastK = 0;
      const int16_t*& values = acs[i];
      for (uint64_t mask = comp.nonZero[block]; mask != 0; mask &= mask - 1) {
        const int32_t k = __builtin_ctzll(mask);
        int32_t run = k - lastK - 1;
        for (; run >= 16; run -= 16) sink.Put(static_cast<uint32_t>(ac.code[0xF0]), ac.length[0xF0]);
        const int32_t v = *values++;
        c = jpeg::Category(v);
        const int32_t s = run * 16 + c;
        sink.Put((static_cast<uint32_t>(ac.code[s]) << c) | (static_cast<uint32_t>(v >= 0 ? v : v - 1) & ((1u << c) - 1)),
                 ac.length[s] + c);
        lastK = k;
      }
      if (lastK != 63) sink.Put(static_cast<uint32_t>(ac.code[0]), ac.length[0]);
    }
  }
  out_.resize(sink.Finish());
}

}  // namespace codecs
