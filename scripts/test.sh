#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test under ctest; then builds the codec
# and image-object tests again with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs them.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
build="${QM_BUILD_DIR:-$root/build}"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 300

# Sanitized build of the pixel code: the codecs, the image object and its platform layers.
asan="${QM_ASAN_BUILD_DIR:-$root/build-asan}"
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$root" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="$sanitize" -DCMAKE_C_FLAGS="$sanitize" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
asan_targets=(codecs_tests imaging_tests platform_gdi_tests gdiplus_tests platform_ole_tests platform_dynlib_tests)
cmake --build "$asan" -j "$(nproc)" --target "${asan_targets[@]}"
ASAN_OPTIONS="detect_leaks=1" UBSAN_OPTIONS="print_stacktrace=1" \
  LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp" \
  ctest --test-dir "$asan" --output-on-failure -j "$(nproc)" --timeout 300 -E "_NOT_BUILT"
