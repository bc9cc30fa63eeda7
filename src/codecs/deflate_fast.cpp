// The DEFLATE decoder's fast symbol loop: one table lookup per symbol (two literals per
// lookup where both codes fit the main index), whole lengths and distances from one bit
// window, and match copies in words. Short copies store a whole word past the match's end;
// the caller's bytes there are kept first and put back when the loop stops, so the output
// beyond the decoded data stays as the caller made it. Built twice from one template: a
// plain build and an AVX2 one (with BMI2's shifts), which moves 32 bytes at a time where
// the plain one calls the library; the decoder picks by the processor. The AVX2 build has
// a second form for blocks made of runs, picked by the block's code, which copies short
// matches exactly and so keeps nothing.
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "codecs/deflate_bits.h"

namespace codecs::inflate {

namespace {

template <int N>
[[gnu::always_inline]] inline void Move(uint8_t* dst, const uint8_t* src) {
  std::memcpy(dst, src, N);
}
[[gnu::always_inline]] inline uint64_t Load8(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}
[[gnu::always_inline]] inline void Store8(uint8_t* p, uint64_t v) { std::memcpy(p, &v, 8); }

// 32 bytes as one value: a single move in the AVX2 build of the loop, two in the plain one.
using Bytes32 = uint8_t __attribute__((vector_size(32)));
[[gnu::always_inline]] inline void Move32(uint8_t* dst, const uint8_t* src) {
  Bytes32 v;
  std::memcpy(&v, src, 32);
  std::memcpy(dst, &v, 32);
}

// 16 bytes of a pattern (words lo, hi), stored in one move where the machine has one.
struct Pattern16 {
#if defined(__SSE2__)
  __m128i v;
  Pattern16(uint64_t lo, uint64_t hi) : v(_mm_set_epi64x(static_cast<int64_t>(hi), static_cast<int64_t>(lo))) {}
  [[gnu::always_inline]] void Store(uint8_t* p) const { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
#else
  uint64_t w[2];
  Pattern16(uint64_t lo, uint64_t hi) : w{lo, hi} {}
  [[gnu::always_inline]] void Store(uint8_t* p) const { std::memcpy(p, w, 16); }
#endif
};

// Spreads a pattern of d bytes (d < 8) over a word: d = 3 gives a b c a b c a b.
constexpr uint64_t kRepeat[8] = {0,
                                 0x0101010101010101ull,
                                 0x0001000100010001ull,
                                 0x0001000001000001ull,
                                 0x0000000100000001ull,
                                 0x0000010000000001ull,
                                 0x0001000000000001ull,
                                 0x0100000000000001ull};
// Advances such a word by 8 bytes' phase: down by 8 % d bytes, ORed with the word moved up
// by d - 8 % d bytes (the same bytes where both are defined, since the word repeats).
constexpr uint32_t kShiftDown[8] = {0, 0, 0, 16, 0, 24, 16, 8};
constexpr uint32_t kShiftUp[8] = {0, 8, 16, 8, 32, 16, 32, 48};
// Whole periods that fit 16 bytes.
constexpr uint32_t kPeriodStep[8] = {16, 16, 16, 15, 16, 15, 12, 14};

// A copy of a period under 8 bytes, shorter than the match. Kept out of line: it is rare
// in photographs, and inlined it costs the symbol loop registers.
[[gnu::noinline]] void CopyShortPeriod(uint8_t* dst, uint32_t dist, uint32_t len) {
  // A short period: a word of the pattern, advanced by 8 bytes' phase after each store.
  const uint32_t shiftDown = kShiftDown[dist], shiftUp = kShiftUp[dist];
  // The pattern from the 8 bytes just before the match (the loop starts only 8 bytes into
  // the output): the load stays inside bytes already written.
  uint64_t w = (Load8(dst - 8) >> (64 - 8 * dist)) * kRepeat[dist];
  // Moves a word of the pattern on by q (< dist) bytes' phase.
  const auto advance = [dist](uint64_t v, uint32_t q) { return q == 0 ? v : (v >> (8 * q)) | (v << (8 * (dist - q))); };
  if (len >= 16) {
    // Two words make 16 bytes of the pattern; stores a whole number of periods apart
    // overlap with the same bytes. The last 16 bytes are the pattern at their own phase,
    // made in registers: a load of the bytes just stored would wait for the stores.
    const uint32_t step = kPeriodStep[dist];
    const Pattern16 v(w, (w >> shiftDown) | (w << shiftUp));
    uint32_t i = 0;
    do {
      v.Store(dst + i);
      i += step;
    } while (i + 16 <= len);
    if (i - step + 16 < len) {
      uint32_t q = len - 16 - (i - step);  // past the last store, which began at phase 0
      if ((dist & (dist - 1)) == 0) {
        q &= dist - 1;
      } else {
        while (q >= dist) q -= dist;
      }
      const uint64_t lo = advance(w, q);
      Pattern16(lo, (lo >> shiftDown) | (lo << shiftUp)).Store(dst + len - 16);
    }
    return;
  }
  uint32_t i = 0;
  if (len >= 8) {
    Store8(dst, w);
    w = (w >> shiftDown) | (w << shiftUp);
    i = 8;
  }
  const uint32_t rest = len - i;
  if (rest & 4) {
    const uint32_t v = static_cast<uint32_t>(w);
    std::memcpy(dst + i, &v, 4);
    i += 4;
    w >>= 32;
  }
  if (rest & 2) {
    const uint16_t v = static_cast<uint16_t>(w);
    std::memcpy(dst + i, &v, 2);
    i += 2;
    w >>= 16;
  }
  if (rest & 1) dst[i] = static_cast<uint8_t>(w);
}

// The middle two words of the four that cover a length from 4 to 16: min(4, len - 4) and
// max(len - 8, 0).
constexpr uint8_t kCoverSecond[17] = {0, 0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4};
constexpr uint8_t kCoverThird[17] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};

// The last run of one byte: a run that starts where it ended repeats its byte, which then
// is not loaded back from the stores just made (that load would wait for all of them).
struct LastRun {
  const uint8_t* end = nullptr;
  uint8_t byte = 0;
};

// The caller's bytes past the decoded data, kept while short copies store whole words past
// their match's end. The output from `end` on has not been written yet; before a word
// would pass `end`, the next kAheadChunk bytes from there are kept, by address, and the
// loop puts back the bytes from its last position to `end` when it stops, so that every
// byte past the data is the caller's again, whatever symbol the stream ends on.
constexpr uint32_t kAheadChunk = 256;
constexpr uint32_t kAheadRing = 512;  // more than a chunk and a word: what is put back fits
struct Ahead {
  uint8_t* end;
  uint8_t* kept;  // kAheadRing * 2 + kAheadChunk bytes; a byte at address a is read at
                  // (a % kAheadRing) + kAheadRing, each chunk being written twice
};

// Keeps the chunk from max(o, end) on; returns its end. A photograph's copies come here about
// once per chunk of output.
[[gnu::always_inline]] inline uint8_t* KeepAhead(uint8_t* kept, uint8_t* o, uint8_t* end) {
  uint8_t* from = std::max(o, end);
  const uintptr_t at = reinterpret_cast<uintptr_t>(from) & (kAheadRing - 1);
  // The chunk after next, asked for now: these lines of the output have not been touched,
  // and a load that waits for memory holds up the whole loop.
  // (An address, not a pointer: it may lie past the buffer, where a prefetch does nothing.)
  const uintptr_t next = reinterpret_cast<uintptr_t>(from) + 2 * kAheadChunk;
  for (uint32_t i = 0; i < kAheadChunk; i += 64) __builtin_prefetch(reinterpret_cast<const void*>(next + i), 1);
  uint8_t chunk[kAheadChunk];
  std::memcpy(chunk, from, kAheadChunk);
  std::memcpy(kept + at, chunk, kAheadChunk);
  std::memcpy(kept + at + kAheadRing, chunk, kAheadChunk);
  return from + kAheadChunk;
}

void PutBackAhead(const uint8_t* kept, uint8_t* o, const uint8_t* end) {
  for (; o < end; ++o) *o = kept[(reinterpret_cast<uintptr_t>(o) & (kAheadRing - 1)) + kAheadRing];
}

// A copy longer than 32 bytes from at least 32 back, in chunks of 32: chunks no longer than
// the distance read only bytes already written.
[[gnu::always_inline]] inline void CopyFar32(uint8_t* dst, const uint8_t* src, uint32_t len) {
  uint32_t i = 0;
  do {
    Move32(dst + i, src + i);
    i += 32;
  } while (i + 32 < len);
  Move32(dst + len - 32, src + len - 32);
}

// A run of one byte longer than 32 (a flat graphic's rows are made of them).
template <bool Wide>
[[gnu::always_inline]] inline void Run(uint8_t* dst, uint32_t len, LastRun& run) {
  if (dst != run.end) run.byte = dst[-1];
  run.end = dst + len;
  if (Wide) {
    const Bytes32 v = Bytes32{} + run.byte;
    uint32_t i = 0;
    do {
      std::memcpy(dst + i, &v, 32);
      i += 32;
    } while (i + 32 < len);
    std::memcpy(dst + len - 32, &v, 32);
  } else {
    std::memset(dst, run.byte, len);  // the library's widest stores
  }
}

// The copies other than the short one (longer than 16 bytes or from less than 16 back, a
// small part of a photograph's); they write exactly the match. `Wide`: the AVX2 build, which
// moves 32 bytes at a time itself where the plain build calls the library. Called out of
// the symbol loop: inlined there, their registers made the compiler keep the loop's own
// state on the stack on the short copy's path.
template <bool Wide>
[[gnu::always_inline]] inline void CopyOther(uint8_t* dst, uint32_t dist, uint32_t len, LastRun& run) {
  const uint8_t* src = dst - dist;
  if (dist >= len || dist >= 16) {
    if (len <= 16) {
      // The source lies wholly before the destination: all loads, then the stores. Four
      // words of 4 bytes at 0, min(4, len - 4), max(len - 8, 0) and len - 4 cover any length
      // from 4 to 16 exactly, with no branch on the length (which the data decides).
      if (len >= 4) {
        const uint32_t b = kCoverSecond[len], c = kCoverThird[len], d = len - 4;
        uint32_t w0, w1, w2, w3;
        std::memcpy(&w0, src, 4);
        std::memcpy(&w1, src + b, 4);
        std::memcpy(&w2, src + c, 4);
        std::memcpy(&w3, src + d, 4);
        std::memcpy(dst, &w0, 4);
        std::memcpy(dst + b, &w1, 4);
        std::memcpy(dst + c, &w2, 4);
        std::memcpy(dst + d, &w3, 4);
      } else {
        uint16_t a, b;
        std::memcpy(&a, src, 2);
        std::memcpy(&b, src + len - 2, 2);
        std::memcpy(dst, &a, 2);
        std::memcpy(dst + len - 2, &b, 2);
      }
      return;
    }
    if (Wide && dist >= 32 && len > 32) return CopyFar32(dst, src, len);
    if (!Wide && len > 64 && dist >= len) {  // a long copy from far back: the library's block move
      std::memcpy(dst, src, len);
      return;
    }
    // Chunks no longer than the distance read only bytes already written.
    uint32_t i = 0;
    do {
      Move<16>(dst + i, src + i);
      i += 16;
    } while (i + 16 < len);
    Move<16>(dst + len - 16, src + len - 16);
    return;
  }
  if (dist >= 8) {
    uint32_t i = 0;
    do {
      Move<8>(dst + i, src + i);
      i += 8;
    } while (i + 8 < len);
    Move<8>(dst + len - 8, src + len - 8);
    return;
  }
  if (dist == 1 && len > 32) {
    Run<Wide>(dst, len, run);
    return;
  }
  CopyShortPeriod(dst, dist, len);
}

[[gnu::noinline]] void CopyOtherPlain(uint8_t* dst, uint32_t dist, uint32_t len, LastRun& run) {
  CopyOther<false>(dst, dist, len, run);
}
#if defined(__x86_64__)
[[gnu::noinline, gnu::target("avx2,bmi2")]] void CopyOtherWide(uint8_t* dst, uint32_t dist, uint32_t len,
                                                                LastRun& run) {
  CopyOther<true>(dst, dist, len, run);
}
#else
[[gnu::noinline]] void CopyOtherWide(uint8_t* dst, uint32_t dist, uint32_t len, LastRun& run) {
  CopyOther<false>(dst, dist, len, run);
}
#endif

// Copies `len` (3..258) bytes from `dist` bytes back. Copies of at most 16 bytes from at
// least 16 back (nearly all of a photograph's) store one 16-byte word, with no branch on
// the length; the bytes it covers past the match are kept in `ahead` first. `InlineRuns`:
// long runs of one byte, and in the AVX2 build long copies from far back (a flat graphic's
// rows copied from the row above), are written here, not through the call, whose spills
// and reloads of the loop's state lie on the path from one copy to the next (a flat
// graphic's output is mostly such copies); it costs a photograph's loop a register it needs.
// That form's short copies, few and mostly after output written far past what was kept,
// take the exact copy of the call instead: keeping the bytes ahead there would wait on
// lines not yet in the caches. It stores nothing past a match, and `ahead` goes unused.
template <bool Wide, bool InlineRuns>
[[gnu::always_inline]] inline void CopyMatch(uint8_t* dst, uint32_t dist, uint32_t len, LastRun& run, Ahead& ahead) {
  const uint8_t* src = dst - dist;
  if (__builtin_expect(!InlineRuns && len <= 16 && dist >= 16, 1)) {
    if (__builtin_expect(dst + 16 > ahead.end, 0)) ahead.end = KeepAhead(ahead.kept, dst, ahead.end);
    Move<16>(dst, src);
    return;
  }
  if constexpr (InlineRuns) {
    if (dist == 1 && len > 32) return Run<Wide>(dst, len, run);
    if (Wide && dist >= 32 && len > 32) return CopyFar32(dst, src, len);
  }
  if constexpr (Wide) {
    CopyOtherWide(dst, dist, len, run);
  } else {
    CopyOtherPlain(dst, dist, len, run);
  }
}

// The value of a length or distance entry's extra bits, which lie between its code and its
// total in `bits` (the window the entry was looked up with). The shift counts are taken
// modulo 64, as the machine's shifts take them: the code's count shares its byte with the
// literal flags, which are clear in these entries.
[[gnu::always_inline]] inline uint32_t ExtraValue(uint64_t bits, uint32_t e) {
  return static_cast<uint32_t>((bits & ~(~uint64_t{0} << (e & 63))) >> ((e >> 8) & 63));
}
// The same for the AVX2 build, with BMI2's bit clear: it takes the count from the entry's
// low byte as loaded (the total, under 64), and the shift after it the low 6 bits of the
// next byte's, so the value is three instructions from the entry where the plain form takes
// seven. (An instruction, not the intrinsic: the helpers here are built for any x86-64.)
template <bool Wide>
[[gnu::always_inline]] inline uint32_t Extra(uint64_t bits, uint32_t e) {
#if defined(__x86_64__)
  if constexpr (Wide) {
    uint64_t low;
    asm("bzhi %q2, %1, %0" : "=r"(low) : "r"(bits), "r"(e));
    return static_cast<uint32_t>(low >> ((e >> 8) & 63));
  }
#endif
  return ExtraValue(bits, e);
}

// A table's lookup; the main index width is fixed per kind, so its mask and shift are
// constants.
template <int MainBits>
struct Lookuper {
  const uint32_t* entries;
  explicit Lookuper(const Table& t) : entries(t.entries) {}
  [[gnu::always_inline]] uint32_t operator()(uint64_t bits) const {
    const uint32_t e = entries[bits & ((1u << MainBits) - 1)];
    if (__builtin_expect((e & kLink) == 0, 1)) return e;
    return Linked(bits, e);
  }
  // The subtable's entry behind the link `e` of the main entry for `bits`.
  [[gnu::always_inline]] uint32_t Linked(uint64_t bits, uint32_t e) const {
    return entries[Value(e) + ((bits >> MainBits) & ((1u << CodeBits(e)) - 1))];
  }
};

// The loop of both builds. It starts only 8 bytes into the output (the short-period copy
// reads the 8 bytes before a match). Every way out passes `done`, which puts back the
// caller's bytes that short copies covered.
template <bool Wide, bool InlineRuns>
[[gnu::always_inline]] inline int32_t Loop(BitReader& br, const Table& lit, const Table& dist, uint8_t* out,
                                           int64_t& outPos, int64_t fastOutEnd) {
  if (br.length - br.pos <= kFastInMargin || outPos >= fastOutEnd || outPos < 8) return 0;
  const uint8_t* p = br.in + br.pos;
  const uint8_t* const pEnd = br.in + br.length - kFastInMargin;
  uint8_t* o = out + outPos;
  uint8_t* const oEnd = out + fastOutEnd;
  uint64_t buf = br.buffer;
  uint32_t count = static_cast<uint32_t>(br.bitCount);
  // Where the last distance lookup began, kept as the reader's state: the input position
  // moved up 6 bits, the bit count below it (one register, a shift and an or per match).
  uintptr_t lastDistance = 0;
  int32_t status = 0;
  LastRun lastRun;
  uint8_t kept[kAheadRing * 2 + kAheadChunk];
  Ahead ahead{o, kept};
  const Lookuper<kLitMainBits> litLookup(lit);
  const Lookuper<kDistMainBits> distLookup(dist);

  // Drops an entry's bits (its low byte, under 64). Only the low 6 bits of `count` are
  // kept exact: it takes the whole entry off, so the shift can use the entry as it was
  // loaded, with nothing done to it first on the way from one lookup to the next.
  const auto consume = [&](uint32_t e) {
    buf >>= (e & 63);
    count -= e;
  };
  // Two literals per entry where both fit. The second byte goes first, to o + 1 for a pair
  // and to o for a single literal (or one with a length after it), where the first byte then
  // covers it: the byte after a single literal stays as it was, with no branch.
  const auto putLiterals = [&](uint32_t e) {
    const uint32_t pair = (e >> kPairShift) & 1;
    o[pair] = static_cast<uint8_t>(e >> 24);
    o[0] = static_cast<uint8_t>(e >> 16);
    o += 1 + pair;
    consume(e);
  };
  // The entries that would follow `e` if it is a length: its distance's main entry, and the
  // main entry of the code after that distance in the bits the match's refill gives. They
  // are looked up before the test of whether `e` is a length: when a match takes the
  // literals' predicted path by surprise, these loads were issued before that test and
  // survive it, and the match's chain of dependent loads is done by the time its own path
  // runs. The empty asm keeps the compiler from moving them into the match's branch. For a
  // literal they are not used; for a distance behind a link, `next` is not the one.
  struct MatchAhead {
    uint32_t d, next;
  };
  const auto matchAhead = [&](uint32_t e) {
    const uint64_t after = buf >> (e & 63);
    uint32_t d = distLookup.entries[after & ((1u << kDistMainBits) - 1)];
    const uint64_t filled = after | Load8(p) << ((count - e) & 63);
    uint32_t next = litLookup.entries[(filled >> (d & 63)) & ((1u << kLitMainBits) - 1)];
    asm volatile("" : "+r"(d), "+r"(next));
    return MatchAhead{d, next};
  };
  const auto refill = [&] {
    buf |= Load8(p) << (count & 63);
    p += (63 - (count & 63)) >> 3;
    count |= 56;
  };

  // Every path back to the top refills, so the top has at least 56 bits and the entry of
  // the next code already looked up: its lookup overlaps the copy before it. One pass
  // consumes at most 63 bits (under 16 bytes of input with its two refills) and writes at
  // most two literal entries or one and a match (260 bytes): a stretch runs as many passes
  // as the margins surely allow, with one test per pass.
  refill();
  uint32_t e = litLookup(buf);
  for (;;) {
    if (p >= pEnd || o >= oEnd) break;
    uint64_t passes = std::min<uint64_t>((pEnd - p + 15) / 16, (oEnd - o + 259) / 260);
    do {
      MatchAhead guess = matchAhead(e);
      uint32_t length;
      // Literals as the straight path: photographs have about two a match, and the compiler
      // otherwise lays out the match side as the fall-through (about 2 % of their time). An
      // entry of a literal and the length after it (its guess made from the bits after both)
      // goes on to the match with that length.
      if (__builtin_expect((e & kLiteral) != 0, 1)) {
        putLiterals(e);
        length = e >> 24;
        if (__builtin_expect((e & kExceptional) != 0, 0)) goto distance;
        e = litLookup(buf);  // at least 41 bits are left: enough for one more code
        guess = matchAhead(e);
        if (__builtin_expect((e & kLiteral) != 0, 1)) {
          putLiterals(e);
          length = e >> 24;
          if (__builtin_expect((e & kExceptional) != 0, 0)) goto distance;
          e = litLookup(buf);  // at least 26 bits are left: the lookup need not wait for the refill
          refill();
          continue;
        }
      }
      if (__builtin_expect((e & kExceptional) != 0, 0)) goto done;
      {
        const uint64_t saved = buf;
        consume(e);
        length = Value(e) + Extra<Wide>(saved, e);
      }
    distance:
      // At least 21 bits are left, enough for the distance code (not its extra bits): its
      // lookup, made ahead, need not wait for the refill.
      uint32_t d = guess.d;
      const bool linked = (d & kLink) != 0;
      if (__builtin_expect(linked, 0)) d = distLookup.Linked(buf, d);
      lastDistance = reinterpret_cast<uintptr_t>(p) << 6 | (count & 63);
      refill();
      const uint64_t saved = buf;
      consume(d);
      const uint32_t distance = Value(d) + Extra<Wide>(saved, d);
      e = guess.next;  // at least 27 bits are left
      if (__builtin_expect(linked || (e & kLink) != 0, 0)) e = litLookup(buf);
      if (__builtin_expect(distance > static_cast<uint64_t>(o - out), 0)) {
        status = DeflateDecoder::kDistanceTooFar;
        goto done;
      }
      CopyMatch<Wide, InlineRuns>(o, distance, length, lastRun, ahead);
      o += length;
      refill();
      if constexpr (InlineRuns) {
        // A run of 258 followed by the same run again (a flat graphic's wide fills repeat it
        // many times): the repeats are counted from their bits alone, each length and
        // distance code being the same bits, and written as one stretch. Each repeat takes
        // one pass of the stretch's budget; its bits are in the window already.
        // The first run is written before the count, and the count keeps its branches (the
        // rows repeat, so they are predicted): holding the first run's stores back behind the
        // count, or counting without branches, made a flat graphic about a fifth slower. The
        // stretch takes `Run`'s plain stores: the string store (`rep stosb`, twice as slow at
        // these lengths), stores aligned to the output's lines and 64-byte stores measured
        // no faster.
        if (distance == 1 && length == 258 && Value(e) == 258 && (e & (kLiteral | kExceptional | kLink)) == 0) {
          const uint32_t lengthBits = e & 63;
          if (distLookup.entries[(buf >> lengthBits) & ((1u << kDistMainBits) - 1)] == d) {
            const uint32_t bits = lengthBits + (d & 63);
            const uint64_t mask = ~(~uint64_t{0} << bits), pattern = buf & mask;
            const uint64_t room = std::min<uint64_t>((count & 63) / bits, passes - 1);
            uint32_t n = 0;
            uint64_t rest = buf;
            while (n < room && (rest & mask) == pattern) {
              rest >>= bits;
              ++n;
            }
            if (n != 0) {
              Run<Wide>(o, 258 * n, lastRun);
              o += 258 * n;
              passes -= n;
              buf = rest;
              count -= n * bits;
              // The last repeat's distance lookup began its code's length before here.
              lastDistance = reinterpret_cast<uintptr_t>(p) << 6 | ((count & 63) + (d & 63));
              refill();
              e = litLookup(buf);
            }
          }
        }
      }
    } while (--passes != 0);
  }
done:
  if constexpr (!InlineRuns) PutBackAhead(kept, o, ahead.end);  // the run form keeps nothing
  br.pos = p - br.in;
  br.buffer = buf;
  br.bitCount = static_cast<int32_t>(count & 63);
  // The byte-wise reader's reach: the next literal/length lookup covers every earlier one,
  // but a distance lookup can reach further than what follows it.
  if (lastDistance != 0) {
    const uint8_t* const at = reinterpret_cast<const uint8_t*>(lastDistance >> 6);
    const int64_t bit = (at - br.in) * 8 - static_cast<int64_t>(lastDistance & 63);
    br.highWater = std::max(br.highWater, bit + dist.maxBits);
  }
  outPos = o - out;
  return status;
}

}  // namespace

int32_t FastSymbolsPlain(BitReader& br, const Table& lit, const Table& dist, uint8_t* out, int64_t& outPos,
                         int64_t fastOutEnd) {
  return Loop<false, false>(br, lit, dist, out, outPos, fastOutEnd);
}

#if defined(__x86_64__)
[[gnu::target("avx2,bmi2")]] int32_t FastSymbolsAvx2(BitReader& br, const Table& lit, const Table& dist,
                                                    uint8_t* out, int64_t& outPos, int64_t fastOutEnd) {
  return Loop<true, false>(br, lit, dist, out, outPos, fastOutEnd);
}
[[gnu::target("avx2,bmi2")]] int32_t FastSymbolsAvx2Runs(BitReader& br, const Table& lit, const Table& dist,
                                                        uint8_t* out, int64_t& outPos, int64_t fastOutEnd) {
  return Loop<true, true>(br, lit, dist, out, outPos, fastOutEnd);
}
#else
int32_t FastSymbolsAvx2(BitReader& br, const Table& lit, const Table& dist, uint8_t* out, int64_t& outPos,
                        int64_t fastOutEnd) {
  return Loop<false, false>(br, lit, dist, out, outPos, fastOutEnd);
}
int32_t FastSymbolsAvx2Runs(BitReader& br, const Table& lit, const Table& dist, uint8_t* out, int64_t& outPos,
                            int64_t fastOutEnd) {
  return Loop<false, true>(br, lit, dist, out, outPos, fastOutEnd);
}
#endif

}  // namespace codecs::inflate
