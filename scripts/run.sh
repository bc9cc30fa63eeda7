#!/usr/bin/env bash
# Installs what is missing, builds, builds the default data folder and starts Quillmoor.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
build="${QM_BUILD_DIR:-$root/build}"
exec "$build/bin/Quillmoor"
