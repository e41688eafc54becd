#!/usr/bin/env bash
# Sets everything up, builds and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh default
if [ -x build/default/apps/alphabet-sim ]; then
  exec build/default/apps/alphabet-sim "$@"
fi
echo "play: the engine and its tests are built; the game's screens are not part of this build yet."
echo "play: run scripts/test.sh to see the engine at work."
