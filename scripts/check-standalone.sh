#!/usr/bin/env bash
# Configures a copy of the checkout that has nothing beside it and runs the tests that read the
# project's data files there, so a test that reaches outside the checkout fails here rather
# than in a stranger's clone
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh --packages-only >/dev/null
empty=$(mktemp -d)
trap 'rm -rf "$empty"' EXIT
alone="$empty/abc-hatch"
mkdir "$alone"
git ls-files -co --exclude-standard -z | tar --null -T - -cf - | tar -xf - -C "$alone"
cmake -S "$alone" -B "$alone/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$alone/build" --target skeleton_reference_test skeleton-view >/dev/null
ctest --test-dir "$alone/build" -R SkeletonReference --output-on-failure --no-tests=error
