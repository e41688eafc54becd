#!/usr/bin/env bash
# Autoplays every letter RUNS times in a row (26 levels a run) and prints the simulator's resident
# memory after each finished level, to show that it stays flat from one level to the next.
# Usage: scripts/autoplay_memory.sh [runs, default 12] [build dir, default build/default]
set -euo pipefail
cd "$(dirname "$0")/.."

runs="${1:-12}"
build="${2:-build/default}"
sim="$build/apps/alphabet-sim"
[ -x "$sim" ] || { echo "autoplay_memory: build $sim first (scripts/setup.sh)" >&2; exit 1; }
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

level=0
for run in $(seq 1 "$runs"); do
  coproc SIM { exec stdbuf -oL "$sim" --headless --autoplay --seed "$run" --data-dir "$data" 2>/dev/null; }
  pid=$SIM_PID
  while IFS= read -r line <&"${SIM[0]}"; do
    case "$line" in
      level*)
        rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo "?")
        level=$((level + 1))
        echo "$level run=$run $line rss_kb=$rss"
        ;;
      autoplay:*) echo "run=$run $line" ;;
    esac
  done
  wait "$pid" || { echo "autoplay_memory: run $run failed" >&2; exit 1; }
done
