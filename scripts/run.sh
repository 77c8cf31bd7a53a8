#!/usr/bin/env bash
# Builds everything and starts the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh"
build=${BUILD_DIR:-$root/build}
if [ -x "$build/app/Soravex" ]; then
  exec "$build/app/Soravex" "$@"
fi
echo "All libraries are built; the program itself (Soravex) is not built yet."
