#pragma once
// The vector instruction sets the pixel loops may use, found once at run time. Every loop
// with a vector form keeps its plain form, which is the reference: the vector forms give
// the same bytes on every input, and tests compare each level with the plain one.
#include <cstdint>
#include <vector>

namespace imaging {

enum class SimdLevel : int32_t { Plain = 0, Sse2 = 1, Avx2 = 2 };

// The best level this processor runs (Plain off x86-64), at most the limit below.
SimdLevel BestSimdLevel();
// Every level this processor runs, Plain first, whatever the limit.
std::vector<SimdLevel> AvailableSimdLevels();
const char* SimdLevelName(SimdLevel level);
// Caps BestSimdLevel, so that tests and benchmarks run the same drawing at every level;
// Avx2 lifts the cap.
void LimitSimdLevel(SimdLevel highest);

}  // namespace imaging
