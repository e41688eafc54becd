#!/usr/bin/env bash
# Installs what the build needs (as root) and builds the default preset.
# Usage: scripts/setup.sh [preset | --packages-only]; ABC_WERROR=ON makes our own code's warnings
# errors (CI)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/need-packages.sh

packages=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libgl1-mesa-dri libegl1 libegl-mesa0
  nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
  openjdk-17-jdk-headless
)

# --packages-only installs what the build needs and builds nothing, for scripts that build a
# copy of the checkout elsewhere
if [ "${1:-}" = --packages-only ]; then
  need_packages "${packages[@]}"
  exit 0
fi
preset="${1:-default}"
# The libFuzzer targets are built with clang and its runtime
[ "$preset" = fuzz ] && packages+=(clang libclang-rt-dev)

need_packages "${packages[@]}"

cmake --preset "$preset" ${ABC_WERROR:+-DABC_WERROR="$ABC_WERROR"} >/dev/null
cmake --build --preset "$preset"
