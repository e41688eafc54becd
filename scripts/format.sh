#!/usr/bin/env bash
# Checks that our C++ and Java sources are formatted as .clang-format says, the generated ones
# (scripts/generated-sources) left out; --fix formats them in place instead. The page's scripts
# are left out too: clang-format flattens their wrapping function's body and reflows chains
# Usage: scripts/format.sh [--fix]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/need-packages.sh
source scripts/sources.sh

# One version for everyone: each release formats a little differently
need_packages clang-format-14
format=clang-format-14

mapfile -t files < <(own_sources cpp h java)
if [ "${1:-}" = "--fix" ]; then
  "$format" -i "${files[@]}"
  echo "format: ${#files[@]} files formatted"
  exit 0
fi

mapfile -t unformatted < <(printf '%s\0' "${files[@]}" |
  xargs -0 -P "$(nproc)" -I{} sh -c '"$0" --dry-run -Werror "$1" >/dev/null 2>&1 || echo "$1"' \
    "$format" {})
if [ ${#unformatted[@]} -gt 0 ]; then
  printf '%s\n' "${unformatted[@]}"
  echo "format: ${#unformatted[@]} of ${#files[@]} files differ from .clang-format;" \
    "scripts/format.sh --fix formats them" >&2
  exit 1
fi
echo "format: ${#files[@]} files checked"
