#include "platform/gdi/convert_rows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace gdi {
namespace {

// Source rows: every index at random, runs of 2 to 6, and long runs as flat pictures have
// them. 4-bit rows repeat their index in both nibbles of a run's bytes.
std::vector<uint8_t> Row(int kind, int32_t bytes, bool nibbles, std::mt19937& rng) {
  std::vector<uint8_t> row;
  while (static_cast<int32_t>(row.size()) < bytes) {
    const int n = kind == 0 ? 1 : kind == 1 ? 2 + static_cast<int>(rng() % 5) : 9 + static_cast<int>(rng() % 40);
    const uint8_t v = static_cast<uint8_t>(nibbles ? (rng() % 16) * 0x11 : rng());
    for (int k = 0; k < n; ++k) row.push_back(kind == 0 ? static_cast<uint8_t>(rng()) : v);
  }
  row.resize(static_cast<size_t>(bytes));
  return row;
}

// The fast converters against the pixel-at-a-time ones, for every pair of depths, from
// every starting column up to beyond a block of eight, over odd and even counts: the same
// bytes, and not one byte written past the row.
TEST(ConvertRows, EqualThePlainFormsByteForByte) {
  std::mt19937 rng(11);
  uint32_t table[256];
  for (uint32_t& t : table) t = static_cast<uint32_t>(rng());
  const uint32_t alpha = 0xAB000000u;
  for (uint16_t srcBpp : {4, 8, 24})
    for (uint16_t dstBpp : {24, 32})
      for (int kind = 0; kind < 3; ++kind) {
        const int32_t pixels = 77;
        const std::vector<uint8_t> in = Row(kind, pixels * (srcBpp == 24 ? 3 : 1), srcBpp == 4, rng);
        for (int32_t first = 0; first < 11; ++first)
          for (int32_t n : {0, 1, 7, 8, 9, 16, 17, 33, pixels - first}) {
            const size_t bytes = static_cast<size_t>(n) * dstBpp / 8;
            std::vector<uint8_t> fast(bytes + 40, 0xEE), plain(bytes + 40, 0xEE);
            RowConverter(srcBpp, dstBpp)(in.data(), first, n, table, alpha, fast.data());
            PlainRowConverter(srcBpp, dstBpp)(in.data(), first, n, table, alpha, plain.data());
            ASSERT_EQ(fast, plain) << srcBpp << " to " << dstBpp << " bits, rows of kind " << kind << ", " << n
                                   << " pixels from " << first;
            ASSERT_EQ(plain[bytes], 0xEE);
          }
      }
}

TEST(ConvertRows, FillWritesExactlyItsPixels) {
  for (size_t n = 0; n < 40; ++n) {
    std::vector<uint8_t> out(4 * n + 8, 0xEE);
    FillPixels32(out.data(), 0x11223344u, n);
    for (size_t i = 0; i < n; ++i) {
      uint32_t v;
      std::memcpy(&v, &out[4 * i], 4);
      ASSERT_EQ(v, 0x11223344u) << n;
    }
    for (size_t i = 4 * n; i < out.size(); ++i) ASSERT_EQ(out[i], 0xEE) << n;
  }
}

}  // namespace
}  // namespace gdi
