#!/usr/bin/env bash
# Compiler launcher of the header checks: runs the compile command it is given (through ccache
# when that comes next) with -fsyntax-only, then leaves an empty object file, so that the build
# tool sees the step done and runs it again only when the header or what it includes changes.
set -euo pipefail
out=
prev=
for arg in "$@"; do
  [ "$prev" = -o ] && out=$arg
  prev=$arg
done
"$@" -fsyntax-only
if [ -n "$out" ]; then : > "$out"; fi
