#!/usr/bin/env bash
# Sets everything up, builds and starts the game: the desktop app, a Java host that loads the
# game's native library. Arguments go to the game (--portrait, --seed N, ...); the desktop ad
# stand-in's mode comes from ABC_ADS (quiet, full, none, instant)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh default >/dev/null
build=build/default
exec java "-Dabchatch.ads=${ABC_ADS:-quiet}" "-Djava.library.path=$build/bridge" \
  -cp "$build/host/host.jar" org.abchatch.app.AppActivity "$@"
