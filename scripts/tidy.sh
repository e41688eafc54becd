#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over the C++ sources changed since this branch left main: the
# changed .cpp files and one source for each changed header, working-tree edits included. On
# main itself, or without a main branch, the last commit's changes. --all checks every source
# (about half an hour of CPU time). Generated sources (scripts/generated-sources) are left out.
# Reads the default build's compile_commands.json, which scripts/setup.sh default writes.
# Usage: scripts/tidy.sh [--all]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/need-packages.sh
source scripts/sources.sh

need_packages clang-tidy-14
database=build/default
if [ ! -f "$database/compile_commands.json" ]; then
  echo "tidy: no $database/compile_commands.json; run scripts/setup.sh default first" >&2
  exit 1
fi

mapfile -t sources < <(own_sources cpp)
if [ "${1:-}" = "--all" ]; then
  files=("${sources[@]}")
else
  base=$(git merge-base HEAD main 2>/dev/null || true)
  if [ -z "$base" ] || [ "$base" = "$(git rev-parse HEAD)" ]; then
    base=$(git rev-parse -q --verify HEAD~1 || git hash-object -t tree /dev/null)
  fi
  mapfile -t changed < <(git diff --name-only --diff-filter=d "$base" -- '*.cpp' '*.h')
  declare -A wanted=()
  for f in "${changed[@]}"; do
    case "$f" in
      *.cpp) wanted[$f]=1 ;;
      *.h)
        # A header is checked through one source that includes it: its own .cpp, or else the
        # first that does, so a widely included header costs one source, not hundreds
        if [ -f "${f%.h}.cpp" ]; then
          wanted[${f%.h}.cpp]=1
        else
          name=$(basename "$f" .h)
          includer=$(git grep -lE "#include \"([^\"]*/)?$name\\.h\"" -- '*.cpp' | head -1 || true)
          [ -n "$includer" ] && wanted[$includer]=1
        fi
        ;;
    esac
  done
  files=()
  for f in "${sources[@]}"; do
    [ -n "${wanted[$f]:-}" ] && files+=("$f")
  done
fi

# Only what the default build compiles has compile commands (the page's own sources do not)
mapfile -t files < <(for f in "${files[@]}"; do
  grep -qF "\"file\": \"$PWD/$f\"" "$database/compile_commands.json" && echo "$f"
done)
if [ ${#files[@]} -eq 0 ]; then
  echo "tidy: no changed C++ sources to check"
  exit 0
fi
echo "tidy: checking ${#files[@]} sources"
# Each argument is a pattern matched against the database's paths
patterns=()
for f in "${files[@]}"; do patterns+=("^$PWD/$f\$"); done
run-clang-tidy-14 -p "$database" -j "$(nproc)" -quiet "${patterns[@]}" >build/tidy.log 2>&1 || {
  grep -E "(warning|error):" build/tidy.log | sort -u >&2
  echo "tidy: findings above; the whole output is in build/tidy.log" >&2
  exit 1
}
echo "tidy: ${#files[@]} sources clean"
