#!/usr/bin/env bash
# Sets everything up, builds and runs the test suites; in CI (or with ABC_SANITIZERS=1) also the
# address/undefined-behaviour build of the suites and the thread-sanitizer build of the bridge's
# callback race test
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh default
ctest --preset default

if [ "${CI:-}" = "true" ] || [ "${ABC_SANITIZERS:-}" = "1" ]; then
  scripts/setup.sh asan
  ctest --preset asan -L 'engine|game|bridge'
  ctest --preset asan -R monkey_20000_events

  cmake --preset tsan >/dev/null
  cmake --build --preset tsan --target reward_callback_race_test
  ctest --preset tsan -R RewardCallbackRaceTest
fi
