#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz preset, clang) and runs each reader's fuzzer for a bounded
# time, seeded with the game's own files. A crash leaves its input in build/fuzz/artifacts/;
# fix the reader and keep the input under tests/fuzz/regressions/<reader>/.
# Usage: scripts/fuzz.sh [seconds per reader, default 60] [reader ...]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
shift || true
readers=("$@")
[ ${#readers[@]} -gt 0 ] || readers=(atlas skeleton_json settings_file banner_height)

for tool in clang clang++; do
  command -v "$tool" >/dev/null || { echo "fuzz: needs $tool: apt-get install -y clang libclang-rt-dev" >&2; exit 1; }
done
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

declare -A asset_seeds=([atlas]=atlas [skeleton_json]=json)
# Past each reader's size limit (engine/io/InputLimits.h) where the limit is small enough to
# reach, so the fuzzers try files that are too large as well as ones that fit
declare -A max_len=([atlas]=131072 [skeleton_json]=1048576 [settings_file]=100000 [banner_height]=64)
work=build/fuzz
mkdir -p "$work/artifacts"
status=0
for reader in "${readers[@]}"; do
  corpus="$work/corpus/$reader"
  mkdir -p "$corpus"
  seeds=()
  for dir in "tests/fuzz/seeds/$reader" "tests/fuzz/regressions/$reader"; do
    [ -d "$dir" ] && seeds+=("$dir")
  done
  if [ -n "${asset_seeds[$reader]:-}" ]; then
    cp assets/*."${asset_seeds[$reader]}" tests/fixtures/skeleton/*."${asset_seeds[$reader]}" "$corpus/" 2>/dev/null || true
  fi
  echo "fuzz: $reader for ${seconds}s"
  # Long inputs from the start, not grown slowly; a slow input (over 10 s) or one that takes
  # over 2 GB fails the run like a crash
  "$work/tests/fuzz/fuzz_$reader" -max_total_time="$seconds" -print_final_stats=1 \
    -max_len="${max_len[$reader]}" -dict="tests/fuzz/dictionaries/$reader.dict" \
    -len_control=0 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$work/artifacts/$reader-" "$corpus" "${seeds[@]}" || status=1
done
exit $status
