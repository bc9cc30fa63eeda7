// Entropy-coding half of the JPEG encoder: scan plan, symbol statistics, optimal Huffman
// tables (T.81 Annex K.2), DHT and SOS segments, the bit writer and block coding.
#include <algorithm>
#include <climits>

#include "codecs/jpeg_values.h"
#include "codecs/jpeg_writer.h"

namespace codecs {
namespace {

using jpeg::Category;

using jpeg::NonZeroMask;

// Rounds up, for a not negative and b positive: 17 over 8 gives 3. The 64-bit operands keep a
// width multiplied by a sampling factor from overflowing.
int32_t CeilDiv(int64_t a, int64_t b) { return static_cast<int32_t>((a + b - 1) / b); }

// Slot 256 is added along with the 256 symbols, so both arrays need the same layout.
void AddCounts(std::array<int32_t, 257>& to, const std::array<int32_t, 257>& from) {
  for (size_t s = 0; s < to.size(); ++s) to[s] += from[s];
}

}  // namespace

// Splits positions first to last into scans, as inclusive pairs of positions in comps, not
// component numbers. A group closes before a component that would bring it past 10 blocks per MCU
// or three components; EncodeScanFast's local arrays rely on that three. Block counts 4, 1, 1 stay
// one group; 4, 4, 4 give two groups, since 12 exceeds 10. The result is empty when first is
// beyond last.
std::vector<std::pair<int32_t, int32_t>> cJPGWriter::ScanGroups(const std::vector<int32_t>& comps, int32_t first,
                                                                int32_t last) const {
  std::vector<std::pair<int32_t, int32_t>> groups;
  int32_t start = first, blocks = 0;
  for (int32_t i = first; i <= last; ++i) {
    const Component& c = comps_[comps[i]];
    const int32_t b = c.h * c.v;
    if (i > start && (blocks + b > 10 || i - start >= 3)) {
      groups.emplace_back(start, i - 1);
      start = i;
      blocks = 0;
    }
    blocks += b;
    // A component that exceeds 10 blocks by itself can't be interleaved. The test above has
    // already closed what came before it, so it gets a group of its own.
    if (b > 10) {
      groups.emplace_back(i, i);
      start = i + 1;
      blocks = 0;
    }
  }
  if (start <= last) groups.emplace_back(start, last);
  return groups;
}

// Counts for a single-component scan: blocks in storage order with the predictor starting at 0,
// just as WriteSOSSingle codes them. DCs 50, 53, 53 give differences 50, 3, 0 and so categories 6,
// 2, 0.
void cJPGWriter::CountDCSymbols(const Component& comp, std::array<int32_t, 257>& counts) const {
  int32_t pred = 0;
  for (size_t pos = 0; pos + 64 <= comp.coef.size(); pos += 64) {
    ++counts[Category(comp.coef[pos] - pred)];
    pred = comp.coef[pos];
  }
}

// Counts DC symbols in the MCU order of EncodeScan. The walk here and the one there must stay
// identical: another order gives other differences, and a category that was never counted has no
// code in the optimal table.
void cJPGWriter::BuildBlockOrder(const Component& comp, std::array<int32_t, 257>& counts, int32_t h,
                                 int32_t v) const {
  const int32_t mcuCols = CeilDiv(width_, 8 * hmax_), mcuRows = CeilDiv(height_, 8 * vmax_);
  const int32_t perRow = CeilDiv(CeilDiv(static_cast<int64_t>(width_) * h, hmax_), 8);
  // Real blocks across the last MCU. At width 20 with h = hmax_ = 2, a row has 3 blocks and 2
  // MCUs, so the last MCU holds 1 real block and 1 dummy.
  const int32_t lastCols = perRow % h == 0 ? h : perRow % h;
  std::vector<size_t> rowPos(static_cast<size_t>(v));
  for (int32_t r = 0; r < v; ++r) rowPos[r] = static_cast<size_t>(perRow) * 64 * r;
  int32_t pred = 0;
  for (int32_t my = 0; my < mcuRows; ++my) {
    for (int32_t mx = 0; mx < mcuCols; ++mx) {
      for (int32_t r = 0; r < v; ++r) {
        for (int32_t k = 0; k < h; ++k) {
          const bool dummy = (mx == mcuCols - 1 && k >= lastCols) || rowPos[r] + 64 > comp.coef.size();
          if (dummy) {
            // A dummy repeats the predictor, so its difference is 0 and pred stays as it is.
            ++counts[0];
            continue;
          }
          const int32_t dc = comp.coef[rowPos[r]];
          ++counts[Category(dc - pred)];
          pred = dc;
          rowPos[r] += 64;
        }
      }
    }
    // Each row position has moved over its own block row; this skips the v - 1 rows that the other
    // positions read. With v = 2 and 3 blocks per row, position 0 goes from block 3 to block 6,
    // the start of block row 2.
    for (int32_t r = 0; r < v; ++r) rowPos[r] += static_cast<size_t>(v - 1) * perRow * 64;
  }
}

// Follows the symbol choice of EncodeBlock, so the two must change together. AC symbols don't
// depend on neighbouring blocks, which is why one count serves both interleaved and single scans.
void cJPGWriter::CountACSymbols(const Component& comp, std::array<int32_t, 257>& counts) const {
  for (size_t pos = 0; pos + 64 <= comp.coef.size(); pos += 64) {
    const int16_t* b = comp.coef.data() + pos;
    int32_t last = 0;  // the previous non-zero position
    for (uint64_t mask = NonZeroMask(b); mask != 0; mask &= mask - 1) {
      const int32_t k = __builtin_ctzll(mask);
      int32_t run = k - last - 1;
      // Each 16 zeros take one 0xF0 symbol. A value of category 2 at position 20 after the DC has
      // a run of 19: one 0xF0, then run 3 and symbol 0x32.
      counts[0xF0] += run >> 4;
      run &= 15;
      ++counts[run * 16 + Category(b[k])];
      last = k;
    }
    // Zeros after the last value are covered by one end-of-block symbol; a block whose position 63
    // is non-zero needs none.
    if (last != 63) ++counts[0];
  }
}

// Turns counts into code lengths by merging the two rarest trees until one is left, then limits
// the lengths to 16. It fills bits and huffval only; BuildHuffmanCodes derives the codes. The
// counts are used up and come back as zeros. With no symbol counted the table stays empty, which
// BuildHuffmanCodes rejects.
void cJPGWriter::BuildOptimalHuffman(HuffTable& table, std::array<int32_t, 257>& counts) {
  int32_t codesize[257] = {};
  int32_t others[257];
  std::fill(std::begin(others), std::end(others), -1);
  // A reserved extra symbol that takes one of the longest codes, so that no real symbol is given a
  // code of all 1-bits. With a single real symbol both get length 1, and the real one keeps the
  // code 0.
  counts[256] = 1;
  for (;;) {
    int32_t c1 = -1, c2 = -1;
    int64_t v1 = INT64_MAX, v2 = INT64_MAX;
    for (int32_t i = 0; i <= 256; ++i) {
      if (counts[i] == 0) continue;
      // The <= lets the higher index win a tie, so the reserved symbol 256 is taken first among
      // symbols of count 1.
      if (counts[i] <= v1) {
        v2 = v1;
        c2 = c1;
        v1 = counts[i];
        c1 = i;
      } else if (counts[i] <= v2) {
        v2 = counts[i];
        c2 = i;
      }
    }
    if (c2 < 0) break;
    // c1 takes over the tree of c2. others links the symbols of a tree into a chain; both chains
    // are walked because a merge makes each member's code one bit longer, and c2's chain is hung
    // on the end of c1's.
    counts[c1] += counts[c2];
    counts[c2] = 0;
    ++codesize[c1];
    while (others[c1] >= 0) {
      c1 = others[c1];
      ++codesize[c1];
    }
    others[c1] = c2;
    ++codesize[c2];
    while (others[c2] >= 0) {
      c2 = others[c2];
      ++codesize[c2];
    }
  }
  counts.fill(0);

  int32_t bits[33] = {};
  int32_t longest = 0;
  for (int32_t i = 0; i <= 256; ++i) {
    if (codesize[i] == 0) continue;
    ++bits[std::min(codesize[i], 32)];
    longest = std::max(longest, std::min(codesize[i], 32));
  }
  // Shortens codes beyond 16 bits without changing the code space used. Two codes of length i
  // leave: one moves to their common prefix at i - 1, and the other shares a split code of length
  // j, which becomes two of length j + 1. For i = 17 and j = 15, two 17s and one 15 become three
  // 16s.
  for (int32_t i = longest; i > 16; --i) {
    while (bits[i] > 0) {
      int32_t j = i - 2;
      while (bits[j] == 0) --j;
      bits[i] -= 2;
      bits[i - 1] += 1;
      bits[j + 1] += 2;
      bits[j] -= 1;
    }
  }
  int32_t i = std::min(longest, 16);
  while (i > 0 && bits[i] == 0) --i;
  // Removes the reserved symbol's code from the longest length in use. This comes after the
  // limiting, which needs the complete tree.
  if (i > 0) --bits[i];

  table.bits.fill(0);
  for (int32_t l = 1; l <= 16; ++l) table.bits[l] = static_cast<uint8_t>(bits[l]);
  table.huffval.clear();
  // Sorted by the lengths before limiting, up to longest rather than 16: only the order of symbols
  // matters here, as bits alone says how many have each length.
  for (int32_t size = 1; size <= longest; ++size)
    for (int32_t s = 0; s <= 255; ++s)
      if (codesize[s] == size) table.huffval.push_back(static_cast<uint8_t>(s));
}

// Assigns consecutive codes within a length and doubles the next code on passing to a longer one:
// two codes of length 2 and one of length 3 give 00, 01, 100. Symbols without a code keep code -1
// and length 0.
void cJPGWriter::BuildHuffmanCodes(HuffTable& table, int32_t largestSymbol) {
  table.code.fill(-1);
  table.mask.fill(0);
  table.length.fill(0);
  int32_t k = 0;
  int64_t code = 0;
  for (int32_t l = 1; l <= 16; ++l) {
    const int32_t n = table.bits[l];
    if (k + n > 256) throw JpegError(1, "Bad Huffman Table");
    for (int32_t j = 0; j < n; ++j, ++k) {
      if (static_cast<size_t>(k) >= table.huffval.size()) throw JpegError(1, "Bad Huffman Table");
      const int32_t s = table.huffval[k];
      // A non-zero mask marks a symbol that already has a code, so duplicates are refused as well
      // as symbols above the permitted range.
      if (s > largestSymbol || table.mask[s] != 0) throw JpegError(1, "Bad Huffman Table");
      table.code[s] = static_cast<int32_t>(code);
      table.mask[s] = 1 << (l - 1);
      table.length[s] = static_cast<uint8_t>(l);
      ++code;
    }
    // Refuses lengths that need more codes than l bits offer, and also a table whose last code
    // would be all 1-bits.
    if (code >= (int64_t{1} << l)) throw JpegError(1, "Bad Huffman Table");
    code <<= 1;
  }
  if (k == 0) throw JpegError(1, "Bad Huffman Table");
}

// Builds one table per selector in use from the summed counts of the components that share it, and
// returns the estimated size of the coded data in bytes. WriteDHT and WriteScans read these
// tables, so they have to come afterwards. Headers and stuffed zeros are not in the estimate.
int64_t cJPGWriter::OptimizeHuffmanTables(const std::vector<int32_t>& comps, const std::vector<int32_t>& dcSel,
                                          const std::vector<int32_t>& acSel, int32_t first, int32_t last) {
  bool dcUsed[4] = {}, acUsed[4] = {};
  for (int32_t i = first; i <= last; ++i) dcUsed[dcSel[i]] = acUsed[acSel[i]] = true;
  // Indexed by position in comps. WriteScans calls ScanGroups with the same arguments, so the DC
  // order counted here is the order written.
  std::vector<bool> interleaved(comps_.size(), false);
  for (const auto& [a, b] : ScanGroups(comps, first, last))
    if (b > a)
      for (int32_t i = a; i <= b; ++i) interleaved[i] = true;

  int64_t totalBits = 0;
  std::array<int32_t, 257> counts{};
  auto addEstimate = [&](const HuffTable& t, const std::array<int32_t, 257>& kept, bool ac) {
    // Adds code length plus extra bits per occurrence. The extra bits are the low four bits of an
    // AC symbol, or the DC symbol itself: ten of AC symbol 0x32 with a 5-bit code cost 10 x (5 +
    // 2) = 70 bits.
    for (int32_t s = 0; s < 256; ++s)
      if (kept[s] != 0) totalBits += static_cast<int64_t>(kept[s]) * (t.length[s] + (ac ? (s & 15) : s));
  };
  for (int32_t k = 0; k < 4; ++k) {
    if (dcUsed[k]) {
      counts.fill(0);
      for (int32_t i = first; i <= last; ++i) {
        if (dcSel[i] != k) continue;
        const Component& c = comps_[comps[i]];
        // After fast sampling coef is empty, and the counts gathered per block are the only
        // source.
        if (counted_) AddCounts(counts, dcCount_[comps[i]]);
        else if (interleaved[i]) BuildBlockOrder(c, counts, c.h, c.v);
        else CountDCSymbols(c, counts);
      }
      // Copied because BuildOptimalHuffman clears the counts that the estimate still needs.
      const std::array<int32_t, 257> kept = counts;
      BuildOptimalHuffman(dc_[k], counts);
      BuildHuffmanCodes(dc_[k], precision_ == 12 ? 15 : 11);
      addEstimate(dc_[k], kept, false);
    }
    if (acUsed[k]) {
      counts.fill(0);
      for (int32_t i = first; i <= last; ++i) {
        if (acSel[i] != k) continue;
        if (counted_) AddCounts(counts, acCount_[comps[i]]);
        else CountACSymbols(comps_[comps[i]], counts);
      }
      const std::array<int32_t, 257> kept = counts;
      BuildOptimalHuffman(ac_[k], counts);
      BuildHuffmanCodes(ac_[k], 255);
      addEstimate(ac_[k], kept, true);
    }
  }
  return (totalBits + 7) / 8;
}

// start is the segment's offset in out_. The first call, with start at the end of out_, writes the
// marker and two bytes for the length; later calls with the same start add tables to that segment,
// provided nothing else was written in between.
void cJPGWriter::WriteDHT(size_t start, int32_t selector, bool ac) {
  const HuffTable& t = ac ? ac_[selector] : dc_[selector];
  if (out_.size() < start + 4) {
    WriteMarker(0xC4);
    WriteByte(0);
    WriteByte(0);
  }
  WriteByte(static_cast<uint8_t>(ac ? 0x10 + selector : selector));
  int32_t total = 0;
  for (int32_t l = 1; l <= 16; ++l) {
    WriteByte(t.bits[l]);
    total += t.bits[l];
  }
  for (int32_t i = 0; i < total && static_cast<size_t>(i) < t.huffval.size(); ++i) WriteByte(t.huffval[i]);
  // Counts from the length field on, without the marker, and is rewritten at each call. One table
  // of 12 symbols gives 2 + 1 + 16 + 12 = 31.
  const size_t length = out_.size() - start - 2;
  out_[start + 2] = static_cast<uint8_t>(length >> 8);
  out_[start + 3] = static_cast<uint8_t>(length);
}

void cJPGWriter::WriteScans(const std::vector<int32_t>& comps, const std::vector<int32_t>& dcSel,
                            const std::vector<int32_t>& acSel, int32_t first, int32_t last) {
  for (const auto& [a, b] : ScanGroups(comps, first, last)) {
    if (counted_) {
      // Every component 1 x 1: a single-component scan and an interleaved one both take the
      // blocks in storage order.
      WriteScanHeader(comps, dcSel, acSel, a, b);
      EncodeScanFast(comps, dcSel, acSel, a, b);
    } else if (a == b) {
      // A lone component is coded without dummies whatever its sampling factors, matching
      // CountDCSymbols.
      WriteSOSSingle(a, comps, dcSel, acSel);
    } else {
      EncodeScan(comps, dcSel, acSel, a, b);
    }
  }
}

// One header serves both kinds of scan: length 6 + 2 x Ns, Ns, then identifier and
// selectors of each component, spectral selection 0 to 63, successive approximation 0.
void cJPGWriter::WriteScanHeader(const std::vector<int32_t>& comps, const std::vector<int32_t>& dcSel,
                                 const std::vector<int32_t>& acSel, int32_t first, int32_t last) {
  const int32_t ns = last - first + 1;
  WriteMarker(0xDA);
  WriteByte(0);
  WriteByte(static_cast<uint8_t>(6 + 2 * ns));
  WriteByte(static_cast<uint8_t>(ns));
  for (int32_t i = first; i <= last; ++i) {
    WriteByte(static_cast<uint8_t>(comps_[comps[i]].id));
    // DC selector in the high four bits, AC in the low: 1 and 1 give 0x11.
    WriteByte(static_cast<uint8_t>(dcSel[i] * 16 + acSel[i]));
  }
  WriteByte(0);
  WriteByte(0x3F);
  WriteByte(0);
}

void cJPGWriter::WriteSOSSingle(int32_t position, const std::vector<int32_t>& comps, const std::vector<int32_t>& dcSel,
                                const std::vector<int32_t>& acSel) {
  const Component& c = comps_[comps[position]];
  WriteScanHeader(comps, dcSel, acSel, position, position);
  ResetBitWriter();
  int32_t pred = 0;
  for (size_t pos = 0; pos + 64 <= c.coef.size(); pos += 64)
    EncodeBlock(c.coef.data() + pos, pred, dcSel[position], acSel[position]);
  FlushBits();
}

// Codes an interleaved scan: from each component in turn, an MCU takes v rows of h blocks. Dummies
// fill the MCUs that reach past the right or bottom edge of the stored blocks.
void cJPGWriter::EncodeScan(const std::vector<int32_t>& comps, const std::vector<int32_t>& dcSel,
                            const std::vector<int32_t>& acSel, int32_t first, int32_t last) {
  const int32_t ns = last - first + 1;
  WriteScanHeader(comps, dcSel, acSel, first, last);

  const int32_t mcuCols = CeilDiv(width_, 8 * hmax_), mcuRows = CeilDiv(height_, 8 * vmax_);
  struct Geometry {
    int32_t perRow, lastCols;
    std::vector<size_t> rowPos;
    // Each component predicts from its own previous real block, across MCU borders.
    int32_t pred = 0;
  };
  std::vector<Geometry> geo(static_cast<size_t>(ns));
  for (int32_t i = 0; i < ns; ++i) {
    const Component& c = comps_[comps[first + i]];
    Geometry& g = geo[i];
    g.perRow = CeilDiv(CeilDiv(static_cast<int64_t>(width_) * c.h, hmax_), 8);
    g.lastCols = g.perRow % c.h == 0 ? c.h : g.perRow % c.h;
    g.rowPos.resize(static_cast<size_t>(c.v));
    for (int32_t r = 0; r < c.v; ++r) g.rowPos[r] = static_cast<size_t>(g.perRow) * 64 * r;
  }
  ResetBitWriter();
  for (int32_t my = 0; my < mcuRows; ++my) {
    for (int32_t mx = 0; mx < mcuCols; ++mx) {
      for (int32_t i = 0; i < ns; ++i) {
        const Component& c = comps_[comps[first + i]];
        Geometry& g = geo[i];
        for (int32_t r = 0; r < c.v; ++r) {
          for (int32_t k = 0; k < c.h; ++k) {
            // The second test catches rows below the last stored block, where a read would run
            // past coef.
            const bool dummy = (mx == mcuCols - 1 && k >= g.lastCols) || g.rowPos[r] + 64 > c.coef.size();
            if (dummy) {
              // DC equal to the predictor, every AC 0.
              const HuffTable& dc = dc_[dcSel[first + i]];
              PutBits(static_cast<uint32_t>(dc.code[0]), dc.length[0]);
              EncodeDummyBlock(acSel[first + i]);
              continue;
            }
            EncodeBlock(c.coef.data() + g.rowPos[r], g.pred, dcSel[first + i], acSel[first + i]);
            g.rowPos[r] += 64;
          }
        }
      }
    }
    for (int32_t i = 0; i < ns; ++i) {
      const Component& c = comps_[comps[first + i]];
      for (int32_t r = 0; r < c.v; ++r) geo[i].rowPos[r] += static_cast<size_t>(c.v - 1) * geo[i].perRow * 64;
    }
  }
  FlushBits();
}

// The caller has written the DC code; this adds just the end-of-block symbol.
void cJPGWriter::EncodeDummyBlock(int32_t acSel) {
  const HuffTable& ac = ac_[acSel];
  PutBits(static_cast<uint32_t>(ac.code[0]), ac.length[0]);
}

// Codes one block of 64 coefficients in zigzag order and leaves its DC in predictor for the next
// call, so blocks must be passed in scan order.
void cJPGWriter::EncodeBlock(const int16_t* block, int32_t& predictor, int32_t dcSel, int32_t acSel) {
  const HuffTable& dc = dc_[dcSel];
  const HuffTable& ac = ac_[acSel];
  const int32_t d = block[0] - predictor;
  predictor = block[0];
  int32_t c = Category(d);
  // A code and its extra bits go out together: the same bits in the same order.
  PutBits((static_cast<uint32_t>(dc.code[c]) << c) | (static_cast<uint32_t>(d >= 0 ? d : d - 1) & ((1u << c) - 1)),
          dc.length[c] + c);
  int32_t last = 0;
  for (uint64_t mask = NonZeroMask(block); mask != 0; mask &= mask - 1) {
    const int32_t k = __builtin_ctzll(mask);
    int32_t run = k - last - 1;
    while (run >= 16) {
      PutBits(static_cast<uint32_t>(ac.code[0xF0]), ac.length[0xF0]);
      run -= 16;
    }
    // Negative values send the low c bits of v - 1: 3 goes out as 11, -3 as 00 and -2 as 01, each
    // with category 2. A code of at most 16 bits and its extra bits fit the 32-bit argument.
    const int32_t v = block[k];
    c = Category(v);
    const int32_t s = run * 16 + c;
    PutBits((static_cast<uint32_t>(ac.code[s]) << c) | (static_cast<uint32_t>(v >= 0 ? v : v - 1) & ((1u << c) - 1)),
            ac.length[s] + c);
    last = k;
  }
  if (last != 63) PutBits(static_cast<uint32_t>(ac.code[0]), ac.length[0]);
}

// Drops waiting bits, so the previous scan must have been flushed first.
void cJPGWriter::ResetBitWriter() {
  bitAcc_ = 0;
  bitCount_ = 0;
}

// Most significant bit first; a finished byte of 0xFF is followed by a stuffed 0.
void cJPGWriter::PutBits(uint32_t value, int32_t length) {
  if (length <= 0) return;
  // At most 7 bits wait from earlier calls, so even a 32-bit value fits the 64-bit accumulator.
  bitAcc_ = (bitAcc_ << length) | (value & ((uint64_t{1} << length) - 1));
  bitCount_ += length;
  while (bitCount_ >= 8) {
    bitCount_ -= 8;
    const uint8_t b = static_cast<uint8_t>(bitAcc_ >> bitCount_);
    WriteByte(b);
    if (b == 0xFF) WriteByte(0);
  }
  // Keeps just the 0 to 7 bits not yet written.
  bitAcc_ &= (uint64_t{1} << bitCount_) - 1;
}

// Completes a partly filled byte with 1-bits.
void cJPGWriter::FlushBits() {
  if (bitCount_ == 0) return;
  // With 3 bits waiting, five 1-bits are added. Going through PutBits means that a last byte of
  // 0xFF gets its stuffed 0 too.
  const int32_t pad = 8 - bitCount_;
  PutBits((1u << pad) - 1, pad);
}

}  // namespace codecs
