#!/usr/bin/env bash
# Writes the golden pictures anew from the accelerated renderer, then runs the golden tests
# against them. The writing run fails by design (every picture it wrote went unchecked); the
# check run that follows must pass. Look at the pictures git shows as changed before committing
set -euo pipefail
cd "$(dirname "$0")/.."

readonly GOLDEN_TESTS='RenderGoldenTest|SkeletonRender'

scripts/setup.sh default
ABC_UPDATE_GOLDEN=1 ctest --preset default -R "$GOLDEN_TESTS" >/dev/null || true
ctest --preset default -R "$GOLDEN_TESTS"
git status --short -- tests/fixtures
