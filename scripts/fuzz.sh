#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz preset, clang) and runs each reader's fuzzer for a bounded
# time, all at once, seeded with the game's own files. A crash, a slow input or one that takes
# too much memory leaves its input in build/fuzz/artifacts/; fix the reader and keep the input
# under tests/fuzz/regressions/<reader>/. Each run's output is in build/fuzz/<reader>.log.
# Usage: scripts/fuzz.sh [seconds per reader, default 60] [reader ...]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
shift || true
readers=("$@")
[ ${#readers[@]} -gt 0 ] || readers=(atlas skeleton_json settings_file banner_height)

scripts/setup.sh fuzz

declare -A asset_seeds=([atlas]=atlas [skeleton_json]=json)
# Past each reader's size limit (engine/io/InputLimits.h) where the limit is small enough to
# reach, so the fuzzers try files that are too large as well as ones that fit
declare -A max_len=([atlas]=131072 [skeleton_json]=1048576 [settings_file]=100000 [banner_height]=64)
work=build/fuzz
mkdir -p "$work/artifacts"

run() {
  local reader="$1" corpus="$work/corpus/$1" seeds=()
  mkdir -p "$corpus"
  for dir in "tests/fuzz/seeds/$reader" "tests/fuzz/regressions/$reader"; do
    [ -d "$dir" ] && seeds+=("$dir")
  done
  if [ -n "${asset_seeds[$reader]:-}" ]; then
    cp assets/*."${asset_seeds[$reader]}" tests/fixtures/skeleton/*."${asset_seeds[$reader]}" "$corpus/" 2>/dev/null || true
  fi
  # Long inputs from the start, not grown slowly; a slow input (over 10 s) or one that takes
  # over 2 GB fails the run like a crash
  "$work/tests/fuzz/fuzz_$reader" -max_total_time="$seconds" -print_final_stats=1 \
    -max_len="${max_len[$reader]}" -dict="tests/fuzz/dictionaries/$reader.dict" \
    -len_control=0 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$work/artifacts/$reader-" "$corpus" "${seeds[@]}" >"$work/$reader.log" 2>&1
}

echo "fuzz: ${readers[*]} for ${seconds}s each, at once"
declare -A pids
for reader in "${readers[@]}"; do
  run "$reader" &
  pids[$reader]=$!
done
status=0
for reader in "${readers[@]}"; do
  if wait "${pids[$reader]}"; then result=passed; else result=FAILED; status=1; fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$reader.log" | grep -o '[0-9]*$' || echo "?")
  echo "fuzz: $reader $result after ${runs} inputs (build/fuzz/$reader.log)"
done
exit $status
