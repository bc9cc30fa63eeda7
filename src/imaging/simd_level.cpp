/*
 * Picks the instruction set for the pixel loops: the lower of what the processor offers and a
 * process-wide cap that can be moved at run time.
 */
#include "imaging/simd_level.h"

#include <algorithm>

#include "codecs/cpu_features.h"

namespace imaging {
namespace {

SimdLevel Detected() {
#if defined(__x86_64__)
  // SSE2 is part of the x86-64 baseline, so only AVX2 needs a probe.
  return codecs::CpuHasAvx2() ? SimdLevel::Avx2 : SimdLevel::Sse2;
#else
  return SimdLevel::Plain;
#endif
}

SimdLevel g_limit = SimdLevel::Avx2;

}  // namespace

SimdLevel BestSimdLevel() { return std::min(Detected(), g_limit); }

std::vector<SimdLevel> AvailableSimdLevels() {
  std::vector<SimdLevel> levels;
  // Needs the enumerators to stay consecutive from 0.
  for (int32_t l = 0; l <= static_cast<int32_t>(Detected()); ++l) levels.push_back(static_cast<SimdLevel>(l));
  return levels;
}

const char* SimdLevelName(SimdLevel level) {
  switch (level) {
    case SimdLevel::Plain: return "plain";
    case SimdLevel::Sse2: return "SSE2";
    case SimdLevel::Avx2: return "AVX2";
  }
  return "?";
}

void LimitSimdLevel(SimdLevel highest) { g_limit = highest; }

}  // namespace imaging
