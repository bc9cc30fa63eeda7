#!/usr/bin/env bash
# Installs what is missing and builds (setup.sh), runs every test under ctest, then builds
# everything again with AddressSanitizer and UndefinedBehaviorSanitizer (leak checker on)
# into build-asan/ and runs every test there as well. Says how long each step took; fails
# when either run has a failing test.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"
SECONDS=0
"$root/scripts/setup.sh" || exit 1
setup=$SECONDS

build="${QM_BUILD_DIR:-$root/build}"
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 300
plain_status=$?
plain=$((SECONDS - setup))

# The sanitized build; -O1 keeps the pixel loops quick enough under the sanitizers.
asan="${QM_ASAN_BUILD_DIR:-$root/build-asan}"
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
start=$SECONDS
cmake -S "$root" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g" \
  -DCMAKE_CXX_FLAGS="$sanitize" -DCMAKE_C_FLAGS="$sanitize" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null || exit 1
cmake --build "$asan" -j "$jobs" || exit 1
asan_build=$((SECONDS - start))
start=$SECONDS
ASAN_OPTIONS="detect_leaks=1" UBSAN_OPTIONS="print_stacktrace=1" \
  LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp" \
  ctest --test-dir "$asan" --output-on-failure -j "$jobs" --timeout 300
asan_status=$?
asan_run=$((SECONDS - start))

echo "Set-up and build: ${setup} s; plain tests: ${plain} s; sanitized build: ${asan_build} s; sanitized tests: ${asan_run} s"
[ "$plain_status" -eq 0 ] && [ "$asan_status" -eq 0 ]
