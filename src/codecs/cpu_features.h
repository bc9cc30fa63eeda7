#pragma once
// What the processor offers beyond the baseline the program is built for (x86-64: SSE2),
// asked once; the fast paths that need more choose it at run time and keep a baseline form.
namespace codecs {

inline bool CpuHasAvx2() {
#if defined(__x86_64__) || defined(__i386__)
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
#else
  return false;
#endif
}

// BMI2's shifts and bit fields: on every processor with AVX2 the program knows of, but
// asked on its own.
inline bool CpuHasBmi2() {
#if defined(__x86_64__) || defined(__i386__)
  static const bool has = __builtin_cpu_supports("bmi2");
  return has;
#else
  return false;
#endif
}

}  // namespace codecs
