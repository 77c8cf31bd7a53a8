#!/usr/bin/env bash
# Runs one test of the sanitizer build (the test programs' launcher there; a listing of the tests
# runs as it is). LeakSanitizer's end-of-process check stops every thread with a tracer, and under
# load that tracer sometimes crashes after the tests have passed ("LeakSanitizer has encountered a
# fatal error", no leak report), most often in programs that leave Mesa's threads running. In
# exactly that case the test runs again, up to twice more (a run of the suite at full load saw it
# crash twice in a row); a leak report, a failed test or any other ending is final.
set -u
case " $* " in
  *" --gtest_filter="*) ;;
  *) exec "$@" ;;
esac
out=$(mktemp)
trap 'rm -f "$out"' EXIT
# CTest takes a test's two streams as one: here they are one from the start.
tracerCrashed() {
  [ "$1" -ne 0 ] && grep -q "LeakSanitizer has encountered a fatal error" "$out" &&
    ! grep -q "ERROR: LeakSanitizer: detected memory leaks" "$out" &&
    grep -q "^\[  PASSED  \]" "$out" && ! grep -q "^\[  FAILED  \]" "$out"
}
"$@" 2>&1 | tee "$out"
rc=${PIPESTATUS[0]}
for again in 1 2; do
  tracerCrashed "$rc" || break
  echo "LeakSanitizer's tracer crashed after the tests passed: the test runs again ($again of 2)"
  "$@" 2>&1 | tee "$out"
  rc=${PIPESTATUS[0]}
done
exit "$rc"
