#include "codecs/deflate_tables.h"

#include <algorithm>
#include <cstring>

namespace codecs::inflate {

namespace {

constexpr uint16_t kLenBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                   31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLenExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Codes 30 and 31 are the Deflate64 distances; they are decoded in every mode.
constexpr uint16_t kDistBase[32] = {1,    2,    3,    4,    5,    7,     9,     13,    17,    25,   33,
                                    49,   65,   97,   129,  193,  257,   385,   513,   769,   1025, 1537,
                                    2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577, 32769, 49153};
constexpr uint8_t kDistExtra[32] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6,
                                    7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14};

// Each byte with its bits in reverse order.
constexpr auto kReversedBytes = [] {
  struct {
    uint8_t v[256];
  } t{};
  for (uint32_t b = 0; b < 256; ++b) {
    uint32_t r = 0;
    for (int32_t i = 0; i < 8; ++i) r |= ((b >> i) & 1u) << (7 - i);
    t.v[b] = static_cast<uint8_t>(r);
  }
  return t;
}();

// The low n bits (1..15) of code in reverse order: the stream sends codes from their top
// bit, the tables are indexed from the first bit read. Two byte lookups, not a bit loop,
// since a table build reverses every code twice.
uint32_t Reverse(uint32_t code, int32_t n) {
  const uint32_t r = uint32_t{kReversedBytes.v[code & 0xFF]} << 8 | kReversedBytes.v[(code >> 8) & 0xFF];
  return r >> (16 - n);
}

int32_t Completeness(const uint16_t* count, int32_t maxBits) {
  int32_t left = 1;
  for (int32_t len = 1; len <= maxBits; ++len) {
    left = 2 * left - count[len];
    if (left < 0) return left;
  }
  return left;
}

uint32_t EntryFor(int32_t symbol, uint32_t len, Kind kind) {
  const uint32_t code = len << 8 | len;
  switch (kind) {
    case Kind::kCodeLength: return static_cast<uint32_t>(symbol) << 16 | code;
    case Kind::kDistance:
      return static_cast<uint32_t>(kDistBase[symbol]) << 16 | (code + kDistExtra[symbol]);
    case Kind::kLitLen:
      if (symbol < 256) return kLiteral | static_cast<uint32_t>(symbol) << 16 | code;
      if (symbol == 256 || symbol > 285) return kExceptional | static_cast<uint32_t>(symbol) << 16 | code;
      return static_cast<uint32_t>(kLenBase[symbol - 257]) << 16 | (code + kLenExtra[symbol - 257]);
  }
  return 0;
}

// Main-table entries that hold a literal followed by a second literal, or by a length with
// no extra bits, whose code also lies inside the main index become one entry for both (a
// photograph's matches mostly follow a literal and are short). The entries of one first
// literal (code `reversed`, `len` bits) are those at reversed + (j << len), and the second
// code is the one at index j. Whether an entry joins is a select, not a branch: it depends
// on the data, and a table is built for every block.
struct FirstLiteral {
  uint16_t reversed;
  uint8_t len;
};
// What a code adds to a joined entry as its second code (its kind, the literal's byte or
// the length, and its code length), or a length beyond any room where it joins none. A
// first code has at least one bit, so the seconds are the codes of up to kLitMainBits - 1.
constexpr int kSecondBits = kLitMainBits - 1;
constexpr uint32_t kNoSecond = 0xFF;
uint32_t SecondPart(uint32_t e) {
  if ((e & kLiteral) != 0) return kPair | Value(e) << 24 | CodeBits(e);
  const bool bareLength = (e & (kExceptional | kLink)) == 0 && TotalBits(e) == CodeBits(e) && Value(e) < 256;
  return bareLength ? kExceptional | Value(e) << 24 | CodeBits(e) : kNoSecond;  // not 258
}
// `second` holds SecondPart of the code at each index of kSecondBits bits.
void JoinLiteralPairs(Table& t, const FirstLiteral* firsts, int32_t count, const uint32_t* second) {
  for (int32_t f = 0; f < count; ++f) {
    const uint32_t len1 = firsts[f].len, at = firsts[f].reversed, room = kLitMainBits - len1;
    const uint32_t first = t.entries[at];  // not yet joined: each index has one first code
    const uint32_t base = kLiteral | (Value(first) & 0xFF) << 16 | len1 << 8 | len1;
    for (uint32_t j = 0; j < 1u << room; ++j) {
      const uint32_t part = second[j];
      t.entries[at + (j << len1)] = (part & 0xFF) <= room ? base + part : first;
    }
  }
}

}  // namespace

int32_t CodeStatus(const uint8_t* lengths, int32_t count) {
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

int32_t Build(Table& t, const uint8_t* lengths, int32_t n, Kind kind) {
  // Two sets of counters: runs of equal lengths then do not wait on one counter.
  uint16_t counts[2][16] = {};
  for (int32_t s = 0; s + 1 < n; s += 2) {
    ++counts[0][lengths[s]];
    ++counts[1][lengths[s + 1]];
  }
  if (n & 1) ++counts[0][lengths[n - 1]];
  uint16_t count[16];
  int32_t maxBits = 0;
  for (int32_t len = 0; len < 16; ++len) {
    count[len] = static_cast<uint16_t>(counts[0][len] + counts[1][len]);
    if (count[len] != 0) maxBits = len;
  }
  count[0] = 0;
  const int32_t status = Completeness(count, maxBits);
  if (status != 0 || maxBits == 0) return status == 0 ? 1 : status;

  // The literal/length and distance tables keep their full main width even for short codes
  // (the entries repeat), so the fast loop indexes them with constant masks.
  t.maxBits = maxBits;
  t.runBits = kind == Kind::kLitLen && n > 285 ? lengths[285] : 0;
  t.mainBits = kind == Kind::kLitLen ? kLitMainBits : kind == Kind::kDistance ? kDistMainBits : std::min(maxBits, 7);
  const uint32_t mainSize = 1u << t.mainBits;
  const uint32_t mainMask = mainSize - 1;

  // The symbols in code order: by length, then by symbol (RFC 1951 3.2.2 gives the codes
  // of one length to the symbols in their order).
  uint16_t sorted[288];
  int32_t start[17];
  start[1] = 0;
  for (int32_t len = 1; len < 16; ++len) start[len + 1] = start[len] + count[len];
  {
    int32_t at[16];
    std::memcpy(at, start, sizeof at);
    for (int32_t s = 0; s < n; ++s)
      if (lengths[s]) sorted[at[lengths[s]]++] = static_cast<uint16_t>(s);
  }

  // The main table grows from one entry: before the codes of each length are set, the table
  // so far is doubled, which repeats every shorter code over the new index bit. No loop per
  // symbol, and every entry is written (the prefixes of longer codes get their links below).
  t.entries[0] = 0;
  uint32_t code = 0;  // the canonical code, counted up through the sorted symbols
  int32_t k = 0;
  // The literal/length table's second parts grow the same way, up to kSecondBits.
  FirstLiteral firsts[256];
  int32_t firstCount = 0;
  uint32_t second[1 << kSecondBits];
  second[0] = kNoSecond;
  for (int32_t len = 1; len <= t.mainBits; ++len) {
    std::memcpy(t.entries + (1u << (len - 1)), t.entries, sizeof(uint32_t) << (len - 1));
    const bool joins = kind == Kind::kLitLen && len <= kSecondBits;
    if (joins) std::memcpy(second + (1u << (len - 1)), second, sizeof(uint32_t) << (len - 1));
    code <<= 1;
    for (; k < start[len + 1]; ++k, ++code) {
      const int32_t symbol = sorted[k];
      const uint32_t reversed = Reverse(code, len);
      const uint32_t entry = EntryFor(symbol, static_cast<uint32_t>(len), kind);
      t.entries[reversed] = entry;
      if (!joins) continue;
      second[reversed] = SecondPart(entry);
      if (symbol < 256) firsts[firstCount++] = {static_cast<uint16_t>(reversed), static_cast<uint8_t>(len)};
    }
  }
  if (maxBits > t.mainBits) {
    // Subtable depth per main index: the longest code under that prefix, past the main bits.
    uint8_t depth[1 << kLitMainBits];
    std::memset(depth, 0, mainSize);
    uint32_t probe = code;
    for (int32_t len = t.mainBits + 1, j = k; len <= maxBits; ++len) {
      probe <<= 1;
      for (; j < start[len + 1]; ++j, ++probe) {
        const uint32_t prefix = Reverse(probe, len) & mainMask;
        depth[prefix] = std::max<uint8_t>(depth[prefix], static_cast<uint8_t>(len - t.mainBits));
      }
    }
    uint32_t end = mainSize;
    for (uint32_t p = 0; p < mainSize; ++p) {
      // Most prefixes have no subtable: eight of them tested at once.
      if ((p & 7) == 0 && p + 8 <= mainSize) {
        uint64_t eight;
        std::memcpy(&eight, depth + p, 8);
        if (eight == 0) {
          p += 7;
          continue;
        }
      }
      if (!depth[p]) continue;
      t.entries[p] = kLink | end << 16 | static_cast<uint32_t>(depth[p]) << 8;
      end += 1u << depth[p];
      if (end > sizeof t.entries / sizeof t.entries[0]) return -1;  // beyond any complete code
    }
    for (int32_t len = t.mainBits + 1; len <= maxBits; ++len) {
      code <<= 1;
      for (; k < start[len + 1]; ++k, ++code) {
        const uint32_t reversed = Reverse(code, len);
        const uint32_t entry = EntryFor(sorted[k], static_cast<uint32_t>(len), kind);
        const uint32_t link = t.entries[reversed & mainMask];
        const uint32_t size = 1u << CodeBits(link), step = 1u << (len - t.mainBits);
        for (uint32_t i = reversed >> t.mainBits; i < size; i += step) t.entries[Value(link) + i] = entry;
      }
    }
  }
  if (kind == Kind::kLitLen) JoinLiteralPairs(t, firsts, firstCount, second);
  return 0;
}

const Table& FixedLitLen() {
  static const Table table = [] {
    Table t;
    uint8_t lengths[288];
    std::fill(lengths, lengths + 144, 8);
    std::fill(lengths + 144, lengths + 256, 9);
    std::fill(lengths + 256, lengths + 280, 7);
    std::fill(lengths + 280, lengths + 288, 8);
    Build(t, lengths, 288, Kind::kLitLen);
    return t;
  }();
  return table;
}

const Table& FixedDistance() {
  static const Table table = [] {
    Table t;
    uint8_t lengths[32];
    std::fill(lengths, lengths + 32, 5);
    Build(t, lengths, 32, Kind::kDistance);
    return t;
  }();
  return table;
}

}  // namespace codecs::inflate
