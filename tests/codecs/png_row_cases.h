#pragma once
// Row pairs that exercise the PNG row filters: random bytes, all 0, all 255, and
// alternating extremes whose row above holds their complements (ties of the Paeth
// predictor's distances).
#include <cstdint>
#include <random>
#include <vector>

namespace qmtest {

constexpr int kPngRowCaseKinds = 4;

// Fills `row` and `above` (of equal size) with case `kind` (0 .. kPngRowCaseKinds - 1).
inline void FillPngRowCase(int kind, std::mt19937& rng, std::vector<uint8_t>& row, std::vector<uint8_t>& above) {
  for (size_t i = 0; i < row.size(); ++i) {
    const uint8_t v = kind == 0 ? static_cast<uint8_t>(rng()) : kind == 1 ? 0 : kind == 2 ? 255 : (i & 1) * 255;
    row[i] = v;
    above[i] = kind == 0 ? static_cast<uint8_t>(rng()) : static_cast<uint8_t>(255 - v);
  }
}

}  // namespace qmtest
