#!/usr/bin/env bash
# Builds everything and runs the whole test suite without a display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh"
build=${BUILD_DIR:-$root/build}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
if [ -z "${SORAVEX_TESTDATA:-}" ] && [ -d "$root/../shared/testdata" ]; then
  export SORAVEX_TESTDATA=$(cd "$root/../shared/testdata" && pwd)
fi
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
