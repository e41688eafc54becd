#!/usr/bin/env bash
# Builds the release preset and runs every benchmark, one table each
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh release
for b in build/release/bench/*_bench; do
  echo "== $(basename "$b")"
  "$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
done
