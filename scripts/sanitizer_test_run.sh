#!/usr/bin/env bash
# Runs one test of the sanitizer build (the test programs' launcher there; a listing of the tests
# runs as it is). LeakSanitizer's end-of-process check stops every thread with a tracer, and under
# load that tracer sometimes crashes after the tests have passed ("LeakSanitizer has encountered a
# fatal error", no leak report), most often in programs that leave Mesa's threads running. In
# exactly that case the test runs once more; a leak report, a failed test or any other ending is
# final.
set -u
case " $* " in
  *" --gtest_filter="*) ;;
  *) exec "$@" ;;
esac
out=$(mktemp)
trap 'rm -f "$out"' EXIT
# CTest takes a test's two streams as one: here they are one from the start.
"$@" 2>&1 | tee "$out"
rc=${PIPESTATUS[0]}
if [ "$rc" -ne 0 ] && grep -q "LeakSanitizer has encountered a fatal error" "$out" &&
  ! grep -q "ERROR: LeakSanitizer: detected memory leaks" "$out" &&
  grep -q "^\[  PASSED  \]" "$out" && ! grep -q "^\[  FAILED  \]" "$out"; then
  echo "LeakSanitizer's tracer crashed after the tests passed: the test runs once more"
  "$@"
  exit $?
fi
exit "$rc"
