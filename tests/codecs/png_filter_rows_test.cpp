#include "codecs/png_filter_rows.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "png_row_cases.h"

#include "codecs/png_unfilter.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The fast row filters against the plain ones on every filter type, pixel sizes 1 to 8,
// widths around the sixteen-byte steps, first rows (nothing above) and rows whose values
// tie the predictor's distances; each filtered row must also unfilter to the row itself.
TEST(PngFilterRows, FastEqualsPlainAndUnfiltersBack) {
  std::mt19937 rng(7);
  for (int32_t bpp = 1; bpp <= 8; ++bpp)
    for (int32_t rowBytes : {1, 2, 3, 4, 5, 7, 15, 16, 17, 19, 20, 31, 33, 255, 3000})
      for (int32_t f = 0; f <= 4; ++f)
        for (int kind = 0; kind < qmtest::kPngRowCaseKinds; ++kind) {
          Bytes above(static_cast<size_t>(rowBytes)), row(above.size());
          qmtest::FillPngRowCase(kind, rng, row, above);
          for (bool first : {false, true}) {
            const uint8_t* up = first ? nullptr : above.data();
            Bytes fast(row.size()), plain(row.size());
            codecs::png::FilterRow(f, row.data(), up, rowBytes, bpp, fast.data());
            codecs::png::FilterRowPlain(f, row.data(), up, rowBytes, bpp, plain.data());
            ASSERT_EQ(fast, plain) << "bpp " << bpp << " bytes " << rowBytes << " filter " << f << " kind " << kind
                                   << " first " << first;
            // A first row written with Up or Paeth is stored as None or Sub.
            const uint8_t stored = first && f == 2 ? 0 : first && f == 4 ? 1 : static_cast<uint8_t>(f);
            ASSERT_TRUE(codecs::png::UnfilterRowPlain(stored, fast.data(), up, rowBytes, bpp));
            ASSERT_EQ(fast, row) << "bpp " << bpp << " bytes " << rowBytes << " filter " << f << " kind " << kind
                                 << " first " << first;
          }
        }
}

}  // namespace
