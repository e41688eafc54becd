#!/usr/bin/env bash
# Builds the release preset (or the build folder given) and prints every performance figure in
# one table against the budgets. Usage: bench/report.sh [build-dir [levels]], levels being the
# letters of the run in real time whose every frame is timed (1-2 by default, 1-26 takes 20 min)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -gt 0 ]; then
  build="$1"
  shift
  cmake --build "$build" >&2
else
  build=build/release
  scripts/setup.sh release >&2
fi
exec /usr/bin/python3 bench/report.py "$build" "$@"
