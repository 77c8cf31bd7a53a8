#!/usr/bin/env bash
# Builds the thread tests of the platform layer, of the dataset's trials read by a worker, of the
# scan frame and one scan front end, of the serial ports (monitor threads, timed reads), of the
# trigger routes, of the USB trigger facade and of the acquisition filter shared by its windows and
# its filtering thread with ThreadSanitizer, and runs them. Every report is a data race (or a
# lock-order problem) between threads: the script prints each test program's count and the
# locations of the reports, and fails when there is one (or when a test fails).
# Only the test programs named are built. Arguments: test programs to run (default: all below).
# Environment: TSAN_BUILD_DIR (default build-tsan), TSAN_JOBS (build jobs, default 4),
# TSAN_BUILD_TYPE (default RelWithDebInfo).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TSAN_BUILD_DIR:-$root/build-tsan}
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(afx_tests afxui_tests meg_data_tests volumetric_localize_frame_tests
  meg_volumetric_localize_trigger_class_markers_tests serial_port_tests trigger_response_tests usb_port_trig_tests
  me_acquisition_data_process_tests)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
# Functions compiled for several processors (target_clones) are chosen by resolvers that the
# dynamic loader runs before ThreadSanitizer has started; instrumented, they crash the program
# while it loads. In this tree each such function is compiled once, for the default processor.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${TSAN_BUILD_TYPE:-RelWithDebInfo}" "${launcher[@]}" \
  -DSORAVEX_TSAN=ON -DSORAVEX_HEADER_CHECK=OFF "-DCMAKE_CXX_FLAGS=-include $root/scripts/tsan-one-target.h" >/dev/null
cmake --build "$build" -j "${TSAN_JOBS:-4}" --target "${targets[@]}"

export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
if [ -z "${SORAVEX_TESTDATA:-}" ] && [ -d "$root/../shared/testdata" ]; then
  export SORAVEX_TESTDATA=$(cd "$root/../shared/testdata" && pwd)
fi
# Keep going after a report so that one run lists them all; the exit code says whether any came.
# Accesses that the system's libraries (built without the sanitizer) make themselves are not
# judged: the sanitizer cannot see their own locking (Qt's thread pool converting pictures while
# the window's thread draws showed as races inside Qt alone); every access of our code still is.
export TSAN_OPTIONS="halt_on_error=0:exitcode=66:second_deadlock_stack=1:history_size=4:ignore_noninstrumented_modules=1${TSAN_OPTIONS:+:$TSAN_OPTIONS}"
# The platform's tests that start threads or send messages across them; the other programs run whole.
afxui_filter='AfxBeginThread.*:WindowMessages.*:DialogThreads.*:Cursors.*:DCWindow.*'
log_dir="$build/tsan-logs"
mkdir -p "$log_dir"
status=0
for t in "${targets[@]}"; do
  args=()
  [ "$t" = afxui_tests ] && args=(--gtest_filter="$afxui_filter")
  [ "$t" = afx_tests ] && args=(--gtest_filter='Event.*')
  # The dataset's tests that start threads: a worker reading the trials, the processing flag, the
  # helper threads of a save of the trial files.
  [ "$t" = meg_data_tests ] && args=(--gtest_filter='MEGData.TheProcessingFlag*:MEGData.AWorker*:MEGData.AFinished*:MEGDatasetTrialFiles.*')
  # The acquisition filter's tests in which the windows and the filtering thread share it.
  [ "$t" = me_acquisition_data_process_tests ] && args=(--gtest_filter='CFaceAcqDataPrcsqv.*WhileBlocksAreFiltered')
  log="$log_dir/$t.log"
  rc=0
  (cd "$build" && "bin/$t" "${args[@]}") >"$log" 2>&1 || rc=$?
  races=$(grep -c '^WARNING: ThreadSanitizer' "$log" || true)
  printf '%-55s exit %3d, %s reports\n' "$t" "$rc" "$races"
  if [ "$races" -gt 0 ]; then
    # Where each report points first in our own code.
    grep -A12 '^WARNING: ThreadSanitizer' "$log" | grep -m 200 -E '#[0-9]+ .* /.*/(platform|source|acquisition)/' |
      sed -E 's/^ *#[0-9]+ ([^ ]+).* ([^ ]*\/)?((platform|source|acquisition)\/[^ ]+).*/  \3  \1/' | sort | uniq -c | sort -rn | head -20 || true
  fi
  [ "$rc" -eq 0 ] || status=1
done
echo "logs in $log_dir"
exit $status
