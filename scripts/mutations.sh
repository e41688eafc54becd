#!/usr/bin/env bash
# Plants the slips of tests/mutations.tsv one at a time in a copy of the checkout, builds it and
# runs the tests each row names, and reports the slips the suite did not catch. Slow (a build
# and a test run a row), so CI does not run it.
# Usage: scripts/mutations.sh [--table FILE] [--work DIR] [--only REGEX]
#   --table FILE  rows to plant (default tests/mutations.tsv)
#   --work DIR    where the copy and its build live (default build/mutations), kept between runs
#   --only REGEX  plant only the rows whose id matches
# A row is id, behaviour, file, the text to find (exactly once in the file), the text to put in
# its place, the CTest label regex to run and what the slip is, separated by tabs. Exits 1 when
# a slip survived, a row no longer applies or a slip does not build.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$(pwd)

table=tests/mutations.tsv
work=build/mutations
only=
while [ $# -gt 0 ]; do
  case "$1" in
    --table) table="$2"; shift 2 ;;
    --work) work="$2"; shift 2 ;;
    --only) only="$2"; shift 2 ;;
    *) sed -n '2,10p' "$0" >&2; exit 2 ;;
  esac
done
[ -f "$table" ] || { echo "mutations: no table at $table" >&2; exit 2; }
table=$(realpath "$table")

scripts/setup.sh --packages-only >/dev/null
mkdir -p "$work"
work=$(realpath "$work")
src="$work/src"
log="$work/log"
mkdir -p "$src" "$log"

# The copy: the checkout's files as they stand, committed or not. Copied files get new times, so
# the build sees every difference; files that did not change keep theirs
git ls-files -co --exclude-standard -z | while IFS= read -r -d '' file; do
  [ -f "$file" ] || continue
  if ! cmp -s "$file" "$src/$file"; then
    mkdir -p "$src/$(dirname "$file")"
    cp "$file" "$src/$file"
  fi
done

build() {
  (cd "$src" && cmake --preset default ${ABC_WERROR:+-DABC_WERROR="$ABC_WERROR"} >/dev/null &&
    cmake --build --preset default) >"$1" 2>&1
}

# Replaces the one place of FROM in FILE by TO, both taken literally; fails unless FROM is there
# exactly once
plant() {
  FROM="$2" TO="$3" perl -0777 -i -pe '
    my $count = () = /\Q$ENV{FROM}\E/g;
    die "found $count times\n" if $count != 1;
    s/\Q$ENV{FROM}\E/$ENV{TO}/;' "$1"
}

# A slip is caught when the build fails or the tests it names fail; a hang counts as failing
# at CTest's time-out
run_tests() {
  (cd "$src" && ctest --preset default -L "$1" --timeout 300 --stop-on-failure) >"$2" 2>&1
}

echo "mutations: building the copy in $work"
build "$log/baseline-build.txt" || { echo "mutations: the unchanged copy does not build (see $log/baseline-build.txt)" >&2; exit 1; }
labels=$(awk -F'\t' 'NR > 1 && $1 !~ /^#/ && NF >= 7 { print $6 }' "$table" | sort -u | paste -sd'|')
run_tests "$labels" "$log/baseline-tests.txt" || { echo "mutations: the unchanged copy fails its tests (see $log/baseline-tests.txt)" >&2; exit 1; }

planted=0 caught=0 survived=0 stale=0
survivors=()
# The table on its own descriptor, so nothing the loop runs reads it
while IFS=$'\t' read -r -u 3 id behaviour file from to label slip; do
  [ "$id" = id ] && continue
  case "$id" in '' | '#'*) continue ;; esac
  [ -z "$only" ] || [[ "$id" =~ $only ]] || continue
  target="$src/$file"
  cp "$target" "$work/original"
  if ! plant "$target" "$from" "$to" 2>"$log/$id.plant.txt"; then
    printf '%-24s stale     %s: %s\n' "$id" "$file" "$(cat "$log/$id.plant.txt")"
    stale=$((stale + 1))
    continue
  fi
  planted=$((planted + 1))
  # A slip that does not build is no slip a developer could land: the row needs mending
  if ! build "$log/$id.build.txt"; then
    result="no build"
  elif ! run_tests "$label" "$log/$id.tests.txt"; then
    failed=$(grep -E 'Test +#[0-9]+: .*\*\*\*' "$log/$id.tests.txt" | grep -v '\*\*\*Skipped' |
      sed -nE 's/.*Test +#[0-9]+: ([^ ]+) .*/\1/p' | head -n 1 || true)
    result="caught     ${failed:-}"
  else
    result="SURVIVED"
  fi
  # Written back, not moved, so the file is newer than its objects and builds again
  cat "$work/original" >"$target"
  case "$result" in
    SURVIVED) survived=$((survived + 1)); survivors+=("$id ($behaviour): $slip") ;;
    "no build") stale=$((stale + 1)) ;;
    *) caught=$((caught + 1)) ;;
  esac
  printf '%-24s %s\n' "$id" "$result"
done 3<"$table"

echo "mutations: $planted planted, $caught caught, $survived survived, $stale stale or not building"
for s in "${survivors[@]}"; do echo "  survived: $s"; done
[ "$survived" -eq 0 ] && [ "$stale" -eq 0 ]
