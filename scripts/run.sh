#!/usr/bin/env bash
# Builds everything and starts the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh"
build=${BUILD_DIR:-$root/build}
if [ -x "$build/bin/Soravex" ]; then
  exec "$build/bin/Soravex" "$@"
fi
echo "The build did not make $build/bin/Soravex." >&2
exit 1
