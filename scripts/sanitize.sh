#!/usr/bin/env bash
# Builds the readers' tests with AddressSanitizer and UndefinedBehaviorSanitizer and runs them,
# so that every damaged-file table also proves the readers free of memory and arithmetic faults.
# Environment: SANITIZE_BUILD_DIR (default build-sanitize).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
build=${SANITIZE_BUILD_DIR:-$root/build-sanitize}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
  -DSORAVEX_SANITIZE=ON -DSORAVEX_HEADER_CHECK=OFF
targets=(meg_reader_tests eeg_reader_nx_tests mcg_reader_tests meg_reader_bio_mag_4d_tests reader_conformance_tests)
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
if [ -z "${SORAVEX_TESTDATA:-}" ] && [ -d "$root/../shared/testdata" ]; then
  export SORAVEX_TESTDATA=$(cd "$root/../shared/testdata" && pwd)
fi
for t in "${targets[@]}"; do
  echo "== $t (sanitizers)"
  "$build/bin/$t" --gtest_brief=1
done
