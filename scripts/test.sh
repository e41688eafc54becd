#!/usr/bin/env bash
# Sets everything up, builds and runs the test suites; in CI also the sanitizer builds.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh default
ctest --preset default --output-on-failure

if [ "${CI:-}" = "true" ] || [ "${ABC_SANITIZERS:-}" = "1" ]; then
  scripts/setup.sh asan
  ctest --preset asan --output-on-failure -L 'engine|game|bridge'
fi
