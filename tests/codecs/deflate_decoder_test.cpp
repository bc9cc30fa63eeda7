#include "codecs/deflate_decoder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "codecs/cpu_features.h"
#include "test_bits.h"

namespace {

using codecs::DeflateDecoder;
using Bytes = std::vector<uint8_t>;
using qmtest::BitWriter;

struct Result {
  bool ok;
  int32_t status;
  Bytes out;
  int64_t produced;
};

Result Inflate(const Bytes& in, int64_t outSize, int64_t bound = -1, bool deflate64 = false) {
  Result r{};
  r.out.assign(static_cast<size_t>(outSize), 0);
  DeflateDecoder d;
  r.ok = d.Inflate(r.out.data(), outSize, in.data(), static_cast<int64_t>(in.size()), bound < 0 ? outSize : bound,
                   deflate64);
  r.status = d.status();
  r.produced = d.produced();
  return r;
}

Bytes Compress(const Bytes& data, int level, int strategy = Z_DEFAULT_STRATEGY) {
  z_stream zs{};
  EXPECT_EQ(deflateInit2(&zs, level, Z_DEFLATED, 15, 8, strategy), Z_OK);
  Bytes out(deflateBound(&zs, data.size()) + 16);
  zs.next_in = const_cast<Bytef*>(data.data());
  zs.avail_in = static_cast<uInt>(data.size());
  zs.next_out = out.data();
  zs.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

TEST(DeflateDecoder, StoredBlockIgnoresTheChecksum) {
  const Bytes good{0x78, 0x01, 0x01, 0x03, 0x00, 0xFC, 0xFF, 0x61, 0x62, 0x63, 0x02, 0x4D, 0x01, 0x27};
  Result r = Inflate(good, 3);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.out, (Bytes{0x61, 0x62, 0x63}));
  Bytes wrongSum = good;
  wrongSum[13] ^= 0xFF;
  EXPECT_TRUE(Inflate(wrongSum, 3).ok);
}

TEST(DeflateDecoder, StoredBlockRefusals) {
  Bytes badNlen{0x78, 0x01, 0x01, 0x03, 0x00, 0xFC, 0xFE, 0x61, 0x62, 0x63, 0, 0, 0, 0};
  EXPECT_EQ(Inflate(badNlen, 3).status, DeflateDecoder::kStoredLength);
  const Bytes good{0x78, 0x01, 0x01, 0x03, 0x00, 0xFC, 0xFF, 0x61, 0x62, 0x63, 0, 0, 0, 0};
  EXPECT_EQ(Inflate(good, 8, 2).status, DeflateDecoder::kStoredPastEnd);  // longer than the bound
  // Data running past the input, and a header too close to the end.
  EXPECT_FALSE(Inflate(Bytes(good.begin(), good.begin() + 9), 3).ok);
  EXPECT_EQ(Inflate(Bytes{0x78, 0x01, 0x01, 0x03, 0x00, 0xFC}, 3).status, DeflateDecoder::kStoredPastEnd);
  EXPECT_EQ(Inflate(Bytes{0x78, 0x01, 0x07, 0, 0, 0, 0, 0}, 3).status, DeflateDecoder::kStoredPastEnd);  // BTYPE 3
}

TEST(DeflateDecoder, FixedBlockCopyBeforeTheStartFails) {
  BitWriter w;
  w.Put(1, 1).Put(1, 2);
  w.FixedLit('a').FixedLit(258).FixedDist(1);  // length 4, distance 2 with one byte written
  w.FixedLit(256);
  Result r = Inflate(w.Zlib(), 16);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.status, DeflateDecoder::kDistanceTooFar);
}

TEST(DeflateDecoder, TwoFixedBlocksAndAnEarlyEnd) {
  BitWriter w;
  w.Put(0, 1).Put(1, 2).FixedLit('x').FixedLit(257).FixedDist(0).FixedLit(256);  // "xxxx"
  w.Put(1, 1).Put(1, 2).FixedLit('y').FixedLit(256);
  Result r = Inflate(w.Zlib(), 8);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(std::string(r.out.begin(), r.out.end()), std::string("xxxxy\0\0\0", 8));
  EXPECT_EQ(r.produced, 5);
}

TEST(DeflateDecoder, CopyPastTheBoundEndsAsSuccessButNotPastTheBuffer) {
  BitWriter w;
  w.Put(1, 1).Put(1, 2).FixedLit('z').FixedLit(284).Put(30, 5).FixedDist(0).FixedLit(256);  // 1 + 257 bytes
  Result past = Inflate(w.Zlib(), 100, 50);
  EXPECT_TRUE(past.ok);
  EXPECT_EQ(past.produced, 51);
  EXPECT_EQ(past.out[50], 'z');
  EXPECT_EQ(past.out[51], 0);
  EXPECT_EQ(Inflate(w.Zlib(), 100).status, DeflateDecoder::kWritePastOutput);
}

TEST(DeflateDecoder, Deflate64LengthAndFarDistances) {
  BitWriter w;
  w.Put(1, 1).Put(1, 2).FixedLit('a').FixedLit(285).Put(1000, 16).FixedDist(0).FixedLit(256);
  Result r = Inflate(w.Zlib(), 1004, -1, true);
  ASSERT_TRUE(r.ok) << r.status;
  EXPECT_EQ(r.out, Bytes(1004, 'a'));

  for (int code : {30, 31}) {
    BitWriter far;
    far.Put(1, 1).Put(1, 2).FixedLit('a').FixedLit(257).FixedDist(code).Put(0, 14).FixedLit(256);
    EXPECT_EQ(Inflate(far.Zlib(), 64).status, DeflateDecoder::kDistanceTooFar) << code;
  }
}

// A dynamic block whose code-length code gives every length symbol 0..15 and 16, 17, 18
// a code; `sequence` is the list of code-length symbols (with their extra bits).
struct ClSymbol {
  int symbol;
  int extra = 0;
};
Bytes DynamicBlock(int hlit, int hdist, const std::vector<ClSymbol>& sequence,
                   const std::vector<std::pair<int, int>>& litCodes) {
  // Code-length code: 0..12 length 4 (13/16), 13..18 length 5 (6/32 = 3/16): complete.
  std::vector<int> clLen(19);
  for (int s = 0; s < 19; ++s) clLen[s] = s <= 12 ? 4 : 5;
  const std::vector<uint32_t> clCode = qmtest::CanonicalCodes(clLen);
  BitWriter w;
  w.Put(1, 1).Put(2, 2).Put(hlit, 5).Put(hdist - 1, 5).Put(15, 4);
  static const int order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
  for (int i = 0; i < 19; ++i) w.Put(clLen[order[i]], 3);
  for (const ClSymbol& c : sequence) {
    w.Code(clCode[c.symbol], clLen[c.symbol]);
    if (c.symbol == 16) w.Put(c.extra, 2);
    if (c.symbol == 17) w.Put(c.extra, 3);
    if (c.symbol == 18) w.Put(c.extra, 7);
  }
  for (const auto& [code, len] : litCodes) w.Code(code, len);
  return w.Zlib();
}

TEST(DeflateDecoder, DynamicRepeatRunMayCrossIntoDistanceLengths) {
  // Literal/length lengths: 0, 254, 255 and 256 of length 2; distances 0..3 of length 2.
  const std::vector<ClSymbol> seq = {{2}, {18, 127}, {18, 104}, {2}, {16, 3}};
  // Codes: symbol 0 -> 00, 254 -> 01, 255 -> 10, 256 -> 11.
  Result r = Inflate(DynamicBlock(0, 4, seq, {{0, 2}, {1, 2}, {3, 2}}), 2);
  ASSERT_TRUE(r.ok) << r.status;
  EXPECT_EQ(r.out, (Bytes{0, 254}));
}

TEST(DeflateDecoder, DynamicTableRefusals) {
  // Repeat code 16 first.
  EXPECT_EQ(Inflate(DynamicBlock(0, 4, {{16, 0}}, {}), 4).status, DeflateDecoder::kBadTables);
  // A single distance code of length 1 (incomplete), and all distance lengths 0.
  const std::vector<ClSymbol> lit = {{2}, {18, 127}, {18, 104}, {2}, {2}, {2}};
  std::vector<ClSymbol> single = lit;
  single.push_back({1});
  EXPECT_EQ(Inflate(DynamicBlock(0, 1, single, {{0, 2}, {3, 2}}), 4).status, DeflateDecoder::kBadTables);
  std::vector<ClSymbol> none = lit;
  none.push_back({0});
  EXPECT_EQ(Inflate(DynamicBlock(0, 1, none, {{0, 2}, {3, 2}}), 4).status, DeflateDecoder::kBadTables);
  // A run past the total.
  std::vector<ClSymbol> over = lit;
  over.push_back({18, 20});
  EXPECT_EQ(Inflate(DynamicBlock(0, 1, over, {}), 4).status, DeflateDecoder::kBadTables);
  // The same table with one complete distance code decodes.
  std::vector<ClSymbol> ok = lit;
  ok.push_back({1});
  ok.push_back({1});
  Result r = Inflate(DynamicBlock(0, 2, ok, {{0, 2}, {3, 2}}), 1);
  EXPECT_TRUE(r.ok) << r.status;
}

TEST(DeflateDecoder, CodeStatusOfTheTableRules) {
  const uint8_t complete[] = {1, 2, 2};
  const uint8_t incomplete[] = {1, 0, 0};
  const uint8_t over[] = {1, 1, 1};
  const uint8_t zeros[] = {0, 0};
  EXPECT_EQ(codecs::HuffmanCodeStatus(complete, 3), 0);
  EXPECT_GT(codecs::HuffmanCodeStatus(incomplete, 3), 0);
  EXPECT_LT(codecs::HuffmanCodeStatus(over, 3), 0);
  EXPECT_EQ(codecs::HuffmanCodeStatus(zeros, 2), 1);
}

TEST(DeflateDecoder, InputEndingInsideABlockFails) {
  Bytes data(20000);
  std::mt19937 rng(7);
  for (auto& b : data) b = static_cast<uint8_t>(rng() % 16);
  const Bytes z = Compress(data, 6);
  for (size_t cut : {z.size() / 2, z.size() - 8, size_t{3}}) {
    Result r = Inflate(Bytes(z.begin(), z.begin() + static_cast<long>(cut)), static_cast<int64_t>(data.size()));
    EXPECT_FALSE(r.ok && r.produced == static_cast<int64_t>(data.size())) << cut;
  }
}

// The own decoder gives zlib's bytes on every stream zlib makes.
TEST(DeflateDecoder, EqualsZlibOnEveryLevelAndStrategy) {
  std::mt19937 rng(1234);
  std::vector<Bytes> inputs;
  inputs.push_back({});
  inputs.push_back({'a', 'b', 'c'});
  std::string text;
  while (text.size() < 200000) text += "The quick brown fox jumps over the lazy dog " + std::to_string(text.size() % 977) + "\n";
  inputs.emplace_back(text.begin(), text.end());
  Bytes random(150000);
  for (auto& b : random) b = static_cast<uint8_t>(rng());
  inputs.push_back(random);
  Bytes rows;  // filtered image-like rows: smooth gradients with noise
  for (int y = 0; y < 300; ++y) {
    rows.push_back(static_cast<uint8_t>(y % 5));
    for (int x = 0; x < 1200; ++x) rows.push_back(static_cast<uint8_t>((x * 3 + y + (rng() % 3)) & 0xFF));
  }
  inputs.push_back(rows);
  inputs.push_back(Bytes(1 << 20, 0));
  Bytes runs;
  while (runs.size() < 300000) runs.insert(runs.end(), rng() % 300 + 1, static_cast<uint8_t>(rng() % 4));
  inputs.push_back(runs);

  const int strategies[] = {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE, Z_FIXED};
  for (size_t i = 0; i < inputs.size(); ++i) {
    for (int level = 0; level <= 9; ++level) {
      for (int strategy : strategies) {
        if (strategy != Z_DEFAULT_STRATEGY && level != 1 && level != 6 && level != 9) continue;
        const Bytes z = Compress(inputs[i], level, strategy);
        Result r = Inflate(z, static_cast<int64_t>(inputs[i].size()));
        ASSERT_TRUE(r.ok) << "input " << i << " level " << level << " strategy " << strategy << " status " << r.status;
        ASSERT_EQ(r.produced, static_cast<int64_t>(inputs[i].size()));
        ASSERT_TRUE(r.out == inputs[i]) << "input " << i << " level " << level;
      }
    }
  }
  // compress2 itself, as the PNG writers use it.
  for (int level = 0; level <= 9; ++level) {
    uLongf len = compressBound(rows.size());
    Bytes z(len);
    ASSERT_EQ(compress2(z.data(), &len, rows.data(), rows.size(), level), Z_OK);
    z.resize(len);
    Result r = Inflate(z, static_cast<int64_t>(rows.size()));
    ASSERT_TRUE(r.ok && r.out == rows) << level;
  }
}

}  // namespace

namespace {

struct Decoded {
  bool ok;
  int32_t status;
  int64_t produced;
  Bytes out;
};

// The decoder's ways through a block: every symbol by the careful loop, and the fast loop's
// plain build and the two forms of its AVX2 build, each forced on every block (the AVX2 ones
// where the processor has it).
enum class Path { kCareful, kPlain, kAvx2, kAvx2Runs };
constexpr Path kPaths[] = {Path::kCareful, Path::kPlain, Path::kAvx2, Path::kAvx2Runs};
const char* const kPathNames[] = {"careful", "plain", "avx2", "avx2 runs"};

// One decode into a buffer pre-filled with a pattern that differs from byte to byte, so
// that any byte written past the data, or moved, shows.
Decoded Decode(const Bytes& in, int64_t outSize, int64_t bound, Path path) {
  Decoded r{};
  r.out.resize(static_cast<size_t>(outSize));
  for (size_t i = 0; i < r.out.size(); ++i) r.out[i] = static_cast<uint8_t>(i * 151 + 7);
  DeflateDecoder d;
  d.SetFastLoop(path != Path::kCareful);
  d.SetAvx2(path == Path::kAvx2 || path == Path::kAvx2Runs);
  d.SetRunForm(path == Path::kAvx2Runs ? DeflateDecoder::RunForm::kAlways : DeflateDecoder::RunForm::kNever);
  r.ok = d.Inflate(r.out.data(), outSize, in.data(), static_cast<int64_t>(in.size()), bound);
  r.status = d.status();
  r.produced = d.produced();
  return r;
}

// Every path gives the careful loop's result: success, status, produced count and every
// byte of the buffer.
void ExpectSamePaths(const Bytes& in, int64_t outSize, int64_t bound, const std::string& what) {
  const Decoded careful = Decode(in, outSize, bound, Path::kCareful);
  for (Path path : {Path::kPlain, Path::kAvx2, Path::kAvx2Runs}) {
    const Decoded fast = Decode(in, outSize, bound, path);
    const std::string where = what + " " + kPathNames[static_cast<int>(path)];
    ASSERT_EQ(fast.ok, careful.ok) << where;
    ASSERT_EQ(fast.status, careful.status) << where;
    ASSERT_EQ(fast.produced, careful.produced) << where;
    ASSERT_TRUE(fast.out == careful.out) << where;
  }
}

// Image rows, filtered as a photograph's: small differences, few runs.
Bytes PhotoRows(std::mt19937& rng) {
  Bytes rows;
  for (int y = 0; y < 400; ++y) {
    rows.push_back(4);
    for (int x = 0; x < 2999; ++x) rows.push_back(static_cast<uint8_t>((rng() % 9) - 4 + (x % 97 == 0 ? 60 : 0)));
  }
  return rows;
}

// A flat graphic's filtered rows: long runs of zero and of other bytes.
Bytes FlatRows(std::mt19937& rng) {
  Bytes rows;
  for (int y = 0; y < 300; ++y) {
    rows.push_back(static_cast<uint8_t>(y % 5 == 0 ? 1 : 2));
    for (int x = 0; x < 4 * 2000;) {
      const int run = static_cast<int>(rng() % (y % 3 == 0 ? 9000 : 700)) + 1;
      const uint8_t b = rng() % 4 == 0 ? static_cast<uint8_t>(rng()) : 0;
      for (int i = 0; i < run && x < 4 * 2000; ++i, ++x) rows.push_back(b);
    }
  }
  return rows;
}

// The fast loop against the careful one, byte for byte, on streams of every block kind
// (stored, fixed, dynamic with codes up to 15 bits), every match distance class (periods 1
// to 7, 8 to 15, far), outputs of a few bytes to a megabyte, bounds inside the data, cut
// inputs and corrupted ones.
TEST(DeflateDecoder, FastLoopEqualsTheCarefulLoop) {
  std::mt19937 rng(99);
  std::vector<Bytes> inputs;
  for (size_t n : {0, 1, 5, 300, 4097}) {
    Bytes b(n);
    for (auto& v : b) v = static_cast<uint8_t>(rng() % 7);
    inputs.push_back(b);
  }
  for (int period = 1; period <= 20; ++period) {  // repeats of every short period
    Bytes b;
    while (b.size() < 20000) {
      for (int i = 0; i < period; ++i) b.push_back(static_cast<uint8_t>(rng()));
      for (int k = rng() % 300; k > 0; --k) b.push_back(b[b.size() - period]);
    }
    inputs.push_back(b);
  }
  Bytes skewed(300000);  // a skewed alphabet: literal codes up to 15 bits
  for (auto& v : skewed) {
    const uint32_t x = rng();
    v = static_cast<uint8_t>(__builtin_ctz(x | 0x80000000u) * 8 + (x >> 29));
  }
  inputs.push_back(skewed);
  inputs.push_back(PhotoRows(rng));
  Bytes big(1 << 20);
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>((i / 3000) ^ (rng() % 4 == 0 ? rng() : 0));
  inputs.push_back(big);

  const int strategies[] = {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE, Z_FIXED};
  int compared = 0;
  for (size_t i = 0; i < inputs.size(); ++i)
    for (int level : {0, 1, 6, 9})
      for (int strategy : strategies) {
        if (strategy != Z_DEFAULT_STRATEGY && level != 6) continue;
        const Bytes z = Compress(inputs[i], level, strategy);
        const int64_t n = static_cast<int64_t>(inputs[i].size());
        std::vector<std::pair<Bytes, std::pair<int64_t, int64_t>>> cases;  // input, out size, bound
        cases.push_back({z, {n, n}});
        cases.push_back({z, {n + 300, n + 300}});       // room left over: the tail stays
        cases.push_back({z, {n + 300, n / 2}});         // a copy passing the bound ends the decode
        cases.push_back({z, {n / 2 + 1, n / 2 + 1}});   // the buffer ends inside the data
        cases.push_back({Bytes(z.begin(), z.begin() + static_cast<long>(z.size() * 2 / 3)), {n, n}});  // cut
        Bytes damaged = z;
        if (damaged.size() > 40) damaged[damaged.size() / 2] ^= 0x5A;
        cases.push_back({damaged, {n, n}});
        for (const auto& [in, sizes] : cases) {
          ExpectSamePaths(in, sizes.first, sizes.second,
                          "input " + std::to_string(i) + " level " + std::to_string(level) + " strategy " +
                              std::to_string(strategy));
          if (HasFatalFailure()) return;
          ++compared;
        }
      }
  EXPECT_GT(compared, 500);
}

// A stream that decodes to `expected`: every path gives it whole, and every path gives the
// careful loop's buffer, status and count with room after the data, for bounds and buffer
// ends every `step` bytes over the last `tail` bytes (most of them inside a copy), and for
// the stream cut at `cuts`.
void ExpectEveryPath(const Bytes& z, const Bytes& expected, int64_t tail, int64_t step, const std::vector<size_t>& cuts) {
  const int64_t n = static_cast<int64_t>(expected.size());
  for (Path path : kPaths) {
    const Decoded whole = Decode(z, n, n, path);
    ASSERT_TRUE(whole.ok) << static_cast<int>(path) << " status " << whole.status;
    ASSERT_EQ(whole.produced, n);
    ASSERT_TRUE(whole.out == expected) << static_cast<int>(path);
  }
  ExpectSamePaths(z, n + 300, n + 300, "room after the data");
  for (int64_t end = n - tail; end <= n; end += step) {
    ExpectSamePaths(z, n + 300, end, "bound " + std::to_string(end));
    ExpectSamePaths(z, end, end, "buffer end " + std::to_string(end));
  }
  for (size_t cut : cuts)
    ExpectSamePaths(Bytes(z.begin(), z.begin() + static_cast<long>(cut)), n, n, "cut " + std::to_string(cut));
}

// A stream of fixed-code symbols and the bytes they decode to.
struct FixedStream {
  BitWriter w;
  Bytes expected;
  void Literal(uint8_t b) {
    w.FixedLit(b);
    expected.push_back(b);
  }
  void Match(int length, int distance) {
    w.FixedMatch(length, distance);
    for (int i = 0; i < length; ++i) expected.push_back(expected[expected.size() - static_cast<size_t>(distance)]);
  }
};

// Every length class at every short period, at the distances where the copies change their
// way (8, 16, 32 and 64 bytes) and at the window's far end, each after a few literals: the
// decoded bytes are zlib's, and every path of the decoder gives the same buffer, status
// and count for whole and cut streams, bounds inside copies and buffers ending inside them.
TEST(DeflateDecoder, EveryLengthAtEveryDistanceClass) {
  std::mt19937 rng(2024);
  FixedStream s;
  BitWriter& w = s.w;
  const Bytes& expected = s.expected;
  w.Put(1, 1).Put(1, 2);
  const auto literal = [&](uint8_t b) { s.Literal(b); };
  for (int i = 0; i < 33000; ++i) literal(static_cast<uint8_t>(rng()));
  std::vector<int> lengths;
  for (int len = 3; len <= 40; ++len) lengths.push_back(len);
  for (int len : {47, 63, 64, 65, 100, 127, 128, 129, 200, 255, 256, 257, 258}) lengths.push_back(len);
  std::vector<int> distances;
  for (int d = 1; d <= 40; ++d) distances.push_back(d);
  for (int d : {63, 64, 65, 255, 256, 1000, 4096, 32767, 32768}) distances.push_back(d);
  for (int distance : distances)
    for (int length : lengths) {
      for (int k = static_cast<int>(rng() % 3); k > 0; --k) literal(static_cast<uint8_t>(rng()));
      s.Match(length, distance);
    }
  w.FixedLit(256);
  const Bytes z = w.Zlib();
  const int64_t n = static_cast<int64_t>(expected.size());

  Bytes viaZlib(expected.size());
  z_stream zs{};
  ASSERT_EQ(inflateInit2(&zs, -15), Z_OK);
  const Bytes bare = w.Bytes();
  zs.next_in = const_cast<Bytef*>(bare.data());
  zs.avail_in = static_cast<uInt>(bare.size());
  zs.next_out = viaZlib.data();
  zs.avail_out = static_cast<uInt>(viaZlib.size());
  EXPECT_EQ(inflate(&zs, Z_FINISH), Z_STREAM_END);
  inflateEnd(&zs);
  ASSERT_TRUE(viaZlib == expected);

  // The last 300 bytes are where the fast loop hands over to the careful one; the cuts lie
  // inside the fast loop's input margin and in the middle.
  ExpectEveryPath(z, expected, 300, 7, {z.size() - 1, z.size() - 6, z.size() - 9, z.size() - 17, z.size() - 30, z.size() / 2});
  if (HasFatalFailure()) return;
  for (int64_t bound : {n / 3, n / 2 + 1, n - 1000}) ExpectSamePaths(z, n, bound, "bound " + std::to_string(bound));
}

}  // namespace

namespace {

// A dynamic block whose short codes let a literal and the length after it share one table
// entry (literals 200 and 201 of 3 bits, lengths 3 to 10 of 4 bits), so that every such
// length, at every distance class, comes after 0 to 3 literals: first or second in the
// fast loop's pass, after a single literal or after a pair. The decoded bytes are the
// expected ones, and every path gives the same buffer for whole and cut streams, bounds and
// buffer ends inside the copies.
TEST(DeflateDecoder, LiteralThenShortLengthInEveryPosition) {
  std::vector<int> litLen(265, 0);
  for (int s = 0; s <= 126; ++s) litLen[s] = 9;
  litLen[256] = 9;
  litLen[200] = litLen[201] = 3;
  for (int s = 257; s <= 264; ++s) litLen[s] = 4;
  const std::vector<int> distLen(32, 5);
  const std::vector<uint32_t> litCode = qmtest::CanonicalCodes(litLen), distCode = qmtest::CanonicalCodes(distLen);
  std::vector<ClSymbol> lengths;
  for (int l : litLen) lengths.push_back({l});
  for (int l : distLen) lengths.push_back({l});

  // Extra bits go least significant first; as a code (most significant first) reversed.
  const auto bitsAsCode = [](uint32_t v, int n) {
    uint32_t r = 0;
    for (int i = 0; i < n; ++i) r |= ((v >> i) & 1u) << (n - 1 - i);
    return std::pair<int, int>{static_cast<int>(r), n};
  };
  static const int kDistBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
  std::mt19937 rng(31);
  std::vector<std::pair<int, int>> codes;
  Bytes expected;
  const auto literal = [&](uint8_t b) {
    codes.push_back({static_cast<int>(litCode[b]), litLen[b]});
    expected.push_back(b);
  };
  const auto match = [&](int length, int distance) {
    codes.push_back({static_cast<int>(litCode[254 + length]), 4});
    int d = 29;
    while (kDistBase[d] > distance) --d;
    codes.push_back({static_cast<int>(distCode[d]), 5});
    const int extra = d < 4 ? 0 : (d - 2) / 2;
    if (extra) codes.push_back(bitsAsCode(static_cast<uint32_t>(distance - kDistBase[d]), extra));
    for (int i = 0; i < length; ++i) expected.push_back(expected[expected.size() - static_cast<size_t>(distance)]);
  };
  for (int i = 0; i < 33000; ++i) literal(static_cast<uint8_t>(200 + rng() % 2));
  for (int distance : {1, 2, 3, 7, 8, 15, 16, 17, 31, 100, 5000, 32768})
    for (int length = 3; length <= 10; ++length)
      for (int before = 0; before <= 3; ++before) {
        for (int k = 0; k < before; ++k) literal(static_cast<uint8_t>(200 + rng() % 2));
        match(length, distance);
      }
  for (int i = 0; i < 50; ++i) literal(static_cast<uint8_t>(rng() % 127));  // long codes between
  literal(201);
  match(3, 5);
  codes.push_back({static_cast<int>(litCode[256]), 9});
  const Bytes z = DynamicBlock(8, 32, lengths, codes);
  ExpectEveryPath(z, expected, 1200, 5, {z.size() - 1, z.size() - 7, z.size() - 20, z.size() - 200, z.size() / 2});
}

}  // namespace

namespace {

// Short copies from far back store a whole word past the match's end. A stream that stops
// right after one, inside the fast loop (its end of block followed by empty blocks, or a
// copy from before the output), must leave every byte past the data as the caller made it.
TEST(DeflateDecoder, StreamStoppingAfterAShortFarCopyKeepsTheBytesPastTheData) {
  enum class Stop { kEmptyBlocksThenEnd, kCopyFromBeforeTheOutput };
  std::mt19937 rng(7);
  for (int distance : {16, 17, 31, 100, 5000, 32768})
    for (int length : {3, 4, 7, 8, 9, 15, 16})
      for (Stop stop : {Stop::kEmptyBlocksThenEnd, Stop::kCopyFromBeforeTheOutput}) {
        const int prefix = std::max(300, distance + 20);
        if (stop == Stop::kCopyFromBeforeTheOutput && prefix + length >= 32768) continue;
        BitWriter w;
        w.Put(0, 1).Put(1, 2);
        Bytes expected;
        for (int i = 0; i < prefix; ++i) {
          expected.push_back(static_cast<uint8_t>(rng()));
          w.FixedLit(expected.back());
        }
        w.FixedMatch(length, distance);
        for (int i = 0; i < length; ++i) expected.push_back(expected[expected.size() - static_cast<size_t>(distance)]);
        if (stop == Stop::kEmptyBlocksThenEnd) {
          w.FixedLit(256);
          for (int i = 0; i < 30; ++i) w.Put(0, 1).Put(1, 2).FixedLit(256);  // input for the loop's margin
          w.Put(1, 1).Put(1, 2).FixedLit(256);
        } else {
          w.FixedMatch(3, 32768);
          for (int i = 0; i < 40; ++i) w.FixedLit(0);
          w.FixedLit(256);
        }
        const std::string what = "distance " + std::to_string(distance) + " length " + std::to_string(length) +
                                 (stop == Stop::kEmptyBlocksThenEnd ? " end" : " too far");
        const int64_t n = static_cast<int64_t>(expected.size()), size = n + 600;
        const Decoded careful = Decode(w.Zlib(), size, size, Path::kCareful);
        ASSERT_EQ(careful.ok, stop == Stop::kEmptyBlocksThenEnd) << what;
        ASSERT_EQ(careful.produced, n) << what;
        ASSERT_TRUE(std::equal(expected.begin(), expected.end(), careful.out.begin())) << what;
        ExpectSamePaths(w.Zlib(), size, size, what);
        if (HasFatalFailure()) return;
      }
}

}  // namespace

namespace {

// Runs of one byte, the same match again and again (a flat graphic's rows), with what ends
// them: a literal, a run of another length or extra bits, a copy from further back, the end
// of the block (then a stored block), the bound, the buffer's end or the input's. They
// start at many offsets in a cache line, so the run's stores meet the lines in every way.
TEST(DeflateDecoder, RunsOfOneByteEqualTheCarefulLoop) {
  enum class After { kLiteral, kOtherLength, kOtherExtraBits, kFarCopy, kEndOfBlock };
  struct Case {
    int length, repeats;
    After after;
  };
  const Case cases[] = {
      {258, 1, After::kLiteral},       {258, 2, After::kLiteral},    {258, 62, After::kLiteral},
      {258, 400, After::kOtherLength}, {33, 9, After::kOtherLength}, {100, 30, After::kOtherExtraBits},
      {257, 5, After::kFarCopy},       {258, 40, After::kEndOfBlock}, {131, 200, After::kEndOfBlock},
  };
  std::mt19937 rng(5);
  for (const Case& c : cases)
    for (int lead : {8, 9, 31, 40, 63, 64, 65, 71}) {
      FixedStream s;
      BitWriter& w = s.w;
      Bytes& expected = s.expected;
      w.Put(0, 1).Put(1, 2);
      const auto literal = [&](uint8_t b) { s.Literal(b); };
      const auto match = [&](int length, int distance) { s.Match(length, distance); };
      for (int i = 0; i < lead; ++i) literal(static_cast<uint8_t>(rng()));
      for (int i = 0; i < c.repeats; ++i) match(c.length, 1);
      switch (c.after) {
        case After::kLiteral: literal(static_cast<uint8_t>(expected.back() + 1)); break;
        case After::kOtherLength: match(c.length - 1, 1); break;
        case After::kOtherExtraBits: match(c.length + 1, 1); break;
        case After::kFarCopy: match(258, c.length * c.repeats / 2); break;
        case After::kEndOfBlock: break;
      }
      for (int i = 0; i < 40; ++i) literal(static_cast<uint8_t>(rng()));
      w.FixedLit(256);
      if (c.after == After::kEndOfBlock) {  // a stored block after it: its header's place
        w.Put(1, 1).Put(0, 2);
        Bytes stored(w.Bytes());
        for (uint8_t b : {3, 0, 0xFC, 0xFF, 1, 2, 3}) stored.push_back(b);
        for (uint8_t b : {1, 2, 3}) expected.push_back(b);
        BitWriter whole;
        for (uint8_t b : stored) whole.Put(b, 8);
        w = whole;
      } else {
        w.Put(1, 1).Put(1, 2).FixedLit(256);
      }
      const Bytes z = w.Zlib();
      const int64_t n = static_cast<int64_t>(expected.size());
      const std::string what = std::to_string(c.repeats) + " x " + std::to_string(c.length) + " after " +
                               std::to_string(lead) + " kind " + std::to_string(static_cast<int>(c.after));
      for (Path path : kPaths) {
        const Decoded d = Decode(z, n, n, path);
        ASSERT_TRUE(d.ok) << what << " path " << static_cast<int>(path) << " status " << d.status;
        ASSERT_TRUE(d.out == expected) << what << " path " << static_cast<int>(path);
      }
      ExpectSamePaths(z, n + 300, n + 300, what + ", room after the data");
      // Bounds and buffer ends inside the runs, at their ends and just past them.
      const int64_t runsEnd = lead + static_cast<int64_t>(c.length) * c.repeats;
      for (int64_t end : {int64_t{lead} + c.length, runsEnd - 300, runsEnd - 275, runsEnd - 274, runsEnd - 1, runsEnd,
                          runsEnd + 1, n - 1}) {
        if (end <= lead || end > n) continue;
        ExpectSamePaths(z, n + 300, end, what + ", bound " + std::to_string(end));
        ExpectSamePaths(z, end, end, what + ", buffer end " + std::to_string(end));
      }
      // The input cut inside the runs and near its end (inside the fast loop's margin).
      for (size_t cut = z.size() - 1; cut + 40 > z.size() && cut > 8; --cut)
        ExpectSamePaths(Bytes(z.begin(), z.begin() + static_cast<long>(cut)), n, n, what + ", cut " + std::to_string(cut));
      ExpectSamePaths(Bytes(z.begin(), z.begin() + static_cast<long>(z.size() / 2)), n, n, what + ", cut in half");
      if (HasFatalFailure()) return;
    }
}

// zlib's run-length and default streams of a flat graphic's filtered rows: long runs of
// zero and of other bytes under dynamic codes, where a run's code takes only a few bits.
TEST(DeflateDecoder, FlatRowsUnderDynamicCodesEqualTheCarefulLoop) {
  std::mt19937 rng(11);
  const Bytes rows = FlatRows(rng);
  const int64_t n = static_cast<int64_t>(rows.size());
  for (int strategy : {Z_RLE, Z_DEFAULT_STRATEGY}) {
    const Bytes z = Compress(rows, 6, strategy);
    const Decoded whole = Decode(z, n, n, Path::kAvx2);
    ASSERT_TRUE(whole.ok && whole.out == rows) << strategy;
    ExpectSamePaths(z, n, n, "whole");
    ExpectSamePaths(z, n + 300, n + 300, "room after the data");
    for (int64_t bound : {n / 3, n / 2 + 7, n - 275, n - 1}) {
      ExpectSamePaths(z, n + 300, bound, "bound " + std::to_string(bound));
      ExpectSamePaths(z, bound, bound, "buffer end " + std::to_string(bound));
    }
    for (size_t cut : {z.size() / 2, z.size() - 7, z.size() - 17, z.size() - 25})
      ExpectSamePaths(Bytes(z.begin(), z.begin() + static_cast<long>(cut)), n, n, "cut " + std::to_string(cut));
    if (HasFatalFailure()) return;
  }
}

// Each block takes the form of the AVX2 loop that its code suits: the form for runs where
// length 258 has a short code (a flat graphic's blocks), today's form for a photograph's
// and under the fixed code (8 bits for 258); forced forms hold on every block.
TEST(DeflateDecoder, BlocksOfRunsTakeTheRunForm) {
  if (!codecs::CpuHasAvx2() || !codecs::CpuHasBmi2()) GTEST_SKIP() << "no AVX2 build on this processor";
  using Form = DeflateDecoder::RunForm;
  std::mt19937 rng(3);
  const Bytes flat = FlatRows(rng), photo = PhotoRows(rng);
  struct Case {
    const char* what;
    const Bytes* data;
    int strategy;
    Form form;
    bool runs;
  };
  const Case cases[] = {
      {"flat, run-length", &flat, Z_RLE, Form::kByCode, true},
      {"flat, default", &flat, Z_DEFAULT_STRATEGY, Form::kByCode, true},
      {"flat, fixed code", &flat, Z_FIXED, Form::kByCode, false},
      {"flat, literals only", &flat, Z_HUFFMAN_ONLY, Form::kByCode, false},
      {"photograph", &photo, Z_DEFAULT_STRATEGY, Form::kByCode, false},
      {"photograph, run-length", &photo, Z_RLE, Form::kByCode, false},
      {"flat, forced off", &flat, Z_RLE, Form::kNever, false},
      {"photograph, forced on", &photo, Z_DEFAULT_STRATEGY, Form::kAlways, true},
  };
  for (const Case& c : cases) {
    const Bytes z = Compress(*c.data, 6, c.strategy);
    Bytes out(c.data->size());
    DeflateDecoder d;
    d.SetRunForm(c.form);
    const int64_t n = static_cast<int64_t>(out.size());
    ASSERT_TRUE(d.Inflate(out.data(), n, z.data(), static_cast<int64_t>(z.size()), n)) << c.what;
    EXPECT_TRUE(out == *c.data) << c.what;
    EXPECT_EQ(d.runFormBlocks() > 0, c.runs) << c.what << ": " << d.runFormBlocks() << " blocks";
  }
}

}  // namespace
