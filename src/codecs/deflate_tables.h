#pragma once
// Decode tables of the DEFLATE decoder: one lookup gives the symbol, its code length and,
// for lengths and distances, the base value and the count of extra bits that follow, so
// the decoder computes a whole length or distance from one entry and one bit window.
//
// Entry layout (32 bits):
//   bits 0-7   total bits of the entry: code length + extra bits (two codes for a pair)
//   bits 8-11  code length of the first code (the subtable's index width for a link)
//   bit 12     literal                   bit 13  a pair of literals
//   bit 14     exceptional: end of block or a length symbol without length (286, 287);
//              with bit 12, a literal and then a length without extra bits (3..10)
//   bit 15     link to a subtable of the codes longer than the main index
//   bits 16-31 literal (second literal of a pair, or the length after a literal, in bits
//              24-31), base length or distance, or the subtable's start
// A reader that takes one symbol at a time sees a pair or a literal-and-length entry as its
// first literal: the code length field and the low byte of the value are that literal's.
#include <cstdint>

namespace codecs::inflate {

constexpr uint32_t kLiteral = 1u << 12;
constexpr uint32_t kPairShift = 13;
constexpr uint32_t kPair = 1u << kPairShift;
constexpr uint32_t kExceptional = 1u << 14;
constexpr uint32_t kLink = 1u << 15;

constexpr int kLitMainBits = 11;
constexpr int kDistMainBits = 8;

inline uint32_t TotalBits(uint32_t e) { return e & 0xFF; }
inline uint32_t CodeBits(uint32_t e) { return (e >> 8) & 0xF; }
inline uint32_t Value(uint32_t e) { return e >> 16; }

// A code table: a main table over the first `mainBits` bits of the stream and, behind
// links, subtables for the longer codes. Only complete codes are built, so every entry
// is filled.
struct Table {
  int32_t maxBits = 0;  // the longest code length (the reach of one symbol's lookup)
  int32_t mainBits = 0; // kLitMainBits and kDistMainBits for those kinds, whatever the code
  int32_t runBits = 0;  // a literal/length code's length for 258 (symbol 285), 0 where it has none
  uint32_t entries[(1 << kLitMainBits) + 2048];
};

// The final entry for the stream bits `bits` (the link followed when there is one).
[[gnu::always_inline]] inline uint32_t Lookup(const Table& t, uint64_t bits) {
  uint32_t e = t.entries[bits & ((1u << t.mainBits) - 1)];
  if (e & kLink) e = t.entries[Value(e) + ((bits >> t.mainBits) & ((1u << CodeBits(e)) - 1))];
  return e;
}

enum class Kind { kLitLen, kDistance, kCodeLength };

// Builds `t` from `count` (at most 288) code lengths. Returns the code's completeness: 0
// complete (the only table that is built), positive incomplete (all lengths 0 give 1),
// negative over-subscribed.
int32_t Build(Table& t, const uint8_t* lengths, int32_t count, Kind kind);

// Completeness of the code of `count` lengths, as Build reports it.
int32_t CodeStatus(const uint8_t* lengths, int32_t count);

const Table& FixedLitLen();
const Table& FixedDistance();

}  // namespace codecs::inflate
