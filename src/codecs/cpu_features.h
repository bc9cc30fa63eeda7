#pragma once
// What the processor offers beyond the baseline the program is built for (x86-64: SSE2),
// asked once; the fast paths that need more choose it at run time and keep a baseline form.
// BMI2 (shifts and bit fields) comes with AVX2 on every processor the program knows of,
// but is asked on its own.
namespace codecs {

#if defined(__x86_64__) || defined(__i386__)
inline bool CpuHasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
inline bool CpuHasBmi2() {
  static const bool has = __builtin_cpu_supports("bmi2");
  return has;
}
#else
inline bool CpuHasAvx2() { return false; }
inline bool CpuHasBmi2() { return false; }
#endif

}  // namespace codecs
