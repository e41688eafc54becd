#!/usr/bin/env bash
# Sets everything up, builds and runs the test suites; in CI (or with ABC_SANITIZERS=1) also the
# address/undefined-behaviour build of the suites, a short run of the readers' fuzzers and the
# thread-sanitizer build of the bridge's callback race test and of the skeleton files read ahead
# on worker threads (the pictures decoded ahead are left out: SDL's decoder is not instrumented,
# so the sanitizer cannot see its own locking). CI also builds with warnings as errors, runs the
# tests that read the project's data in a copy with nothing beside it, and checks the formatting
# and clang-tidy's findings in the changed sources
set -euo pipefail
cd "$(dirname "$0")/.."

# CI builds every preset with warnings as errors
[ "${CI:-}" = "true" ] && export ABC_WERROR=ON

scripts/setup.sh default
ctest --preset default

if [ "${CI:-}" = "true" ] || [ "${ABC_SANITIZERS:-}" = "1" ]; then
  scripts/setup.sh asan
  ctest --preset asan -L 'engine|game|bridge'
  ctest --preset asan -R monkey_20000_events
  # Two minutes of each reader's fuzzer, all four at once, on top of the kept regressions
  # that ReaderRegressions replays in every build
  scripts/fuzz.sh 120

  cmake --preset tsan ${ABC_WERROR:+-DABC_WERROR="$ABC_WERROR"} >/dev/null
  cmake --build --preset tsan --target reward_callback_race_test skeleton_prepare_test \
    worker_threads_test
  ctest --preset tsan -R 'RewardCallbackRaceTest|SkeletonPrepareTest|WorkerThreadsTest'
fi

if [ "${CI:-}" = "true" ]; then
  scripts/check-standalone.sh
  scripts/format.sh
  scripts/tidy.sh
fi
