#!/usr/bin/env bash
# Builds the whole tree with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer and
# runs the whole test suite there, so that every test also proves the code it runs free of
# memory, arithmetic and leak faults. A report fails its test.
# Environment: SANITIZE_BUILD_DIR (default build-sanitize), SANITIZE_JOBS (parallel tests,
# default the number of processors), SANITIZE_BUILD_TYPE (default RelWithDebInfo),
# SANITIZE_LINES_ONLY (default ON: line tables only, which the reports need, at half the disk).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
build=${SANITIZE_BUILD_DIR:-$root/build-sanitize}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${SANITIZE_BUILD_TYPE:-RelWithDebInfo}" "${launcher[@]}" \
  -DSORAVEX_SANITIZE=ON -DSORAVEX_HEADER_CHECK=OFF -DSORAVEX_DEBUG_LINES_ONLY="${SANITIZE_LINES_ONLY:-ON}"
cmake --build "$build" -j "$(nproc)"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
if [ -z "${SORAVEX_TESTDATA:-}" ] && [ -d "$root/../shared/testdata" ]; then
  export SORAVEX_TESTDATA=$(cd "$root/../shared/testdata" && pwd)
fi
# Reports of system libraries that are not ours are suppressed by the file's entries, each with
# its reason; the program itself (run by the end-to-end tests) reads them from here too.
# intercept_tls_get_addr=0: the leak check does not guess where the dynamic TLS blocks of loaded
# modules lie (Mesa's LLVM makes one in the main thread of every GL test). GCC 12's runtime takes
# the 16 bytes before a block that starts 16 bytes past a page for glibc's {size, start} header;
# under AddressSanitizer that is the allocator's chunk header, so the check scanned from a small
# number up over terabytes and its tracer crashed ("Tracer caught signal 11") after tests that had
# passed, wherever the heap's history put the block there (a few allocations more or less, as
# another environment, CTest or the number of Mesa's threads make, move it). The blocks are still
# scanned as what they are, allocations of the loader (use_ld_allocations).
export LSAN_OPTIONS="suppressions=$root/scripts/sanitize.supp:print_suppressions=0:intercept_tls_get_addr=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
cd "$build"
ctest --output-on-failure -j "${SANITIZE_JOBS:-$(nproc)}" "$@"
