#!/usr/bin/env bash
# Cold build and test time: scripts/test.sh in a fresh build folder with ccache off (the shared
# cache is neither read nor changed), then the compile time summed per kind of step from Ninja's
# log. The summed step times grow when other builds share the machine; the CPU time reported by
# time(1) is the figure to compare between runs on a loaded machine.
# Environment: BUILD_DIR (default build-cold, removed at the end unless KEEP_BUILD=1), CTEST_ARGS
# (more arguments for ctest, e.g. "-j 6" on a machine that other builds share).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-cold}
rm -rf "$build"
export CCACHE_DISABLE=1 BUILD_DIR=$build
status=0
# shellcheck disable=SC2086
/usr/bin/time -f "scripts/test.sh: %e s wall, %U s user, %S s system" bash "$root/scripts/test.sh" ${CTEST_ARGS:-} \
  > "$build.log" 2>&1 || status=$?
tail -1 "$build.log"
grep -E "tests passed|tests failed|\(Failed\)|\(Timeout\)" "$build.log" || true
python3 - "$build/.ninja_log" <<'EOF'
import collections, sys
# One line per output; the outputs of one step share start, end and command hash.
steps = {}
for line in open(sys.argv[1]):
    if line.startswith('#'):
        continue
    start, end, _, out, digest = line.rstrip('\n').split('\t')
    steps.setdefault((int(start), int(end), digest), out)
def kind(out):
    if 'header_check' in out: return 'header checks'
    if 'cmake_pch' in out: return 'precompiled headers'
    if '_tests.dir' in out: return 'test sources'
    if out.endswith('.o'): return 'library sources'
    return 'links and other steps'
seconds, count = collections.Counter(), collections.Counter()
for (start, end, _), out in steps.items():
    seconds[kind(out)] += (end - start) / 1000
    count[kind(out)] += 1
total = sum(seconds.values())
print(f'Ninja: {len(steps)} steps, {total:.0f} s summed, build wall {max(e for _, e, _ in steps) / 1000:.0f} s')
for k, v in seconds.most_common():
    print(f'  {k:22s} {count[k]:5d} steps {v:7.0f} s {100 * v / total:5.1f}%')
EOF
if [ "${KEEP_BUILD:-0}" != 1 ]; then rm -rf "$build" "$build.log"; fi
exit $status
