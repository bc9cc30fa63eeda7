#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (only those missing), then
# configures and builds into build/. Sourced by run.sh and test.sh.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QM_BUILD_DIR:-$root/build}"

packages=(
  build-essential cmake pkg-config ninja-build
  qt6-base-dev libgl-dev
  zlib1g-dev mdbtools-dev mdbtools
  libpng-dev libgif-dev clang libclang-rt-14-dev
  libgtest-dev libgmock-dev
  xvfb xauth fonts-dejavu-core fonts-liberation2
  fonts-wqy-microhei
  libjpeg-dev qt6-image-formats-plugins libbenchmark-dev
  libdeflate-dev libspng-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then sudo=sudo; else sudo=; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$build" -j "$(nproc)"

# The default data folder beside the executable, as far as its builder exists.
if [ -x "$build/bin/qm-databuilder" ]; then
  "$build/bin/qm-databuilder" "$root/data" "$build/bin"
fi
