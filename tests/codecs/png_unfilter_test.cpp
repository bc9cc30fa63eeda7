#include "codecs/png_unfilter.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "png_row_cases.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The fast unfilter against the plain one on every filter type, pixel sizes 1 to 8,
// widths from one pixel up, first rows (no previous row) and rows of extreme values.
TEST(PngUnfilter, FastEqualsPlainOnEveryFilterAndPixelSize) {
  std::mt19937 rng(5);
  for (int32_t bpp = 1; bpp <= 8; ++bpp)
    for (int64_t rowBytes : {int64_t{1}, int64_t{2}, int64_t{3}, int64_t{4}, int64_t{5}, int64_t{7}, int64_t{12},
                             int64_t{33}, int64_t{255}, int64_t{3000}})
      for (uint8_t filter = 0; filter <= 5; ++filter)
        for (int kind = 0; kind < qmtest::kPngRowCaseKinds; ++kind) {
          Bytes prev(static_cast<size_t>(rowBytes)), row(prev.size());
          qmtest::FillPngRowCase(kind, rng, row, prev);
          for (bool first : {false, true}) {
            Bytes fast = row, plain = row;
            const bool a = codecs::png::UnfilterRow(filter, fast.data(), first ? nullptr : prev.data(), rowBytes, bpp);
            const bool b = codecs::png::UnfilterRowPlain(filter, plain.data(), first ? nullptr : prev.data(), rowBytes, bpp);
            ASSERT_EQ(a, b);
            ASSERT_EQ(fast, plain) << "bpp " << bpp << " bytes " << rowBytes << " filter " << int(filter) << " kind "
                                   << kind << " first " << first;
          }
        }
}

}  // namespace
