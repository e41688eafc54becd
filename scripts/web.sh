#!/usr/bin/env bash
# The game in a web page: installs what it needs (as root), builds the SDL libraries for the web
# once from Debian's sources (cached outside the checkout, keyed by their versions), builds the
# page into build/web/site and serves it on 127.0.0.1.
# Usage: scripts/web.sh [--build | --test | --bench] [--port N]
#   --build  only build the page
#   --test   build it, then run the browser tests (CTest label web) in headless Chromium
#   --bench  build it, then measure its figures (docs/performance.md) beside the native build
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

mode=serve
port=8022
while [ $# -gt 0 ]; do
  case "$1" in
    --build) mode=build ;;
    --test) mode=test ;;
    --bench) mode=bench ;;
    --port) port="$2"; shift ;;
    *) echo "usage: scripts/web.sh [--build | --test | --bench] [--port N]" >&2; exit 2 ;;
  esac
  shift
done

# The JDK for its JNI headers: the bridge talks JNI to the page's host as to the Java one
packages=(emscripten cmake ninja-build dpkg-dev xz-utils python3 openjdk-17-jdk-headless)
if [ "$mode" != build ] && [ "$mode" != serve ]; then packages+=(chromium nodejs npm coreutils); fi

# apt-get source needs a deb-src entry beside Debian's deb one
sources_entry=/etc/apt/sources.list.d/abc-hatch-src.sources
need_sources=false
if ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  need_sources=true
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Node from another repository may bring npm itself
if command -v npm >/dev/null; then
  filtered=(); for p in "${missing[@]}"; do [ "$p" = npm ] || filtered+=("$p"); done
  missing=("${filtered[@]}")
fi

if [ ${#missing[@]} -gt 0 ] || $need_sources; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "web: run this as root once to install what the web build needs:" >&2
    $need_sources && echo "  add a deb-src entry for Debian to /etc/apt/sources.list.d" >&2
    [ ${#missing[@]} -gt 0 ] && echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  if $need_sources; then
    echo "web: adding Debian's source entry ($sources_entry)"
    sed -e 's/^Types: *deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
      >"$sources_entry" 2>/dev/null || true
    grep -qs deb-src "$sources_entry" || printf '%s\n' \
      "Types: deb-src" "URIs: http://deb.debian.org/debian" "Suites: bookworm bookworm-updates" \
      "Components: main" "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" >"$sources_entry"
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  [ ${#missing[@]} -gt 0 ] && apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The SDL libraries and their helpers, as Debian ships their sources
source_packages=(libsdl2 libsdl2-image libsdl2-mixer freetype libsdl2-ttf nlohmann-json3)
emscripten_version=$(dpkg-query -W -f='${Version}' emscripten)
key="emscripten-$emscripten_version"
for p in "${source_packages[@]}"; do
  key+="_$p-$(apt-cache showsrc "$p" | sed -n 's/^Version: //p' | head -1)"
done
# The recipe below is part of the key: change it and the libraries build again
key+="_recipe-$(sed -n '/^# Recipe start/,/^# Recipe end/p' "$0" | sha256sum | cut -c1-12)"
cache="${XDG_CACHE_HOME:-$HOME/.cache}/abc-hatch/web/sdl-$(echo "$key" | sha256sum | cut -c1-16)"
prefix="$cache/prefix"

# Emscripten as Debian installs it freezes its cache; this copy of its configuration has a cache
# of its own that it may fill
export EM_CONFIG="$cache/emscripten.config"
if [ ! -f "$cache/emscripten.stamp" ]; then
  mkdir -p "$cache"
  rm -rf "$cache/emcache"
  echo "web: preparing emscripten's cache in $cache"
  cp -a /usr/share/emscripten/cache "$cache/emcache"
  rm -f "$cache/emcache/cache.lock"
  sed -e 's/^FROZEN_CACHE *=.*/FROZEN_CACHE = False/' /usr/share/emscripten/.emscripten >"$EM_CONFIG"
  printf "\nCACHE = '%s'\n" "$cache/emcache" >>"$EM_CONFIG"
  echo "$key" >"$cache/key"
  touch "$cache/emscripten.stamp"
fi

# Emscripten's JavaScript tools need Debian's node modules (acorn), which a Node from another
# repository does not look for
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
jobs=$(nproc)
toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake

# Recipe start
build_package() {
  local package=$1; shift
  local src="$cache/src/$package"
  rm -rf "$src" && mkdir -p "$src"
  (cd "$src" && apt-get source -q "$package" >/dev/null 2>&1) \
    || { echo "web: apt-get source $package failed" >&2; exit 1; }
  local dir
  dir=$(find "$src" -mindepth 1 -maxdepth 1 -type d | head -1)
  cmake -S "$dir" -B "$src/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$src/configure.log" 2>&1 \
    || { echo "web: configuring $package failed, see $src/configure.log" >&2; exit 1; }
  cmake --build "$src/build" -j "$jobs" >"$src/build.log" 2>&1 \
    && cmake --install "$src/build" >>"$src/build.log" 2>&1 \
    || { echo "web: building $package failed, see $src/build.log" >&2; exit 1; }
  rm -rf "$dir" "$src/build"
}

build_libraries() {
  build_package libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  build_package libsdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_DEPS_SHARED=OFF
  build_package libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_DEPS_SHARED=OFF
  build_package freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  build_package libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF
  build_package nlohmann-json3 -DJSON_BuildTests=OFF
}
# Recipe end

if [ ! -f "$cache/libraries.stamp" ]; then
  echo "web: building SDL2, SDL2_image, SDL2_mixer, FreeType and SDL2_ttf for the web (once)"
  start=$(date +%s)
  build_libraries
  touch "$cache/libraries.stamp"
  echo "web: libraries built in $(( $(date +%s) - start )) s into $prefix"
fi

build=build/web
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
  ${ABC_WERROR:+-DABC_WERROR="$ABC_WERROR"} >/dev/null
cmake --build "$build" -j "$jobs"
echo "web: the page is $build/site/index.html"

case "$mode" in
  build) ;;
  test | bench)
    # puppeteer-core drives Debian's Chromium; it never downloads a browser
    puppeteer_version=24.9.0
    node_dir="$(dirname "$cache")/node-puppeteer-core-$puppeteer_version"
    if [ ! -d "$node_dir/node_modules/puppeteer-core" ]; then
      mkdir -p "$node_dir"
      PUPPETEER_SKIP_DOWNLOAD=1 npm install --silent --no-audit --no-fund --prefix "$node_dir" \
        "puppeteer-core@$puppeteer_version"
    fi
    if [ "$mode" = bench ]; then
      scripts/setup.sh release >/dev/null
      ABC_WEB_NODE_MODULES="$node_dir/node_modules" node bench/web/figures.mjs "$build/site" \
        build/release/apps/alphabet-sim
      exit 0
    fi
    # The screenshot test compares with the desktop build's pictures
    scripts/setup.sh default >/dev/null
    cmake -S . -B "$build" -DABC_WEB_NODE_MODULES="$node_dir/node_modules" \
      -DABC_NATIVE_SIM="$root/build/default/apps/alphabet-sim" >/dev/null
    ctest --test-dir "$build" -L web --output-on-failure --no-tests=error -j 2
    ;;
  serve)
    echo "web: open http://127.0.0.1:$port/ (Ctrl-C stops the server)"
    exec /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 --directory "$build/site"
    ;;
esac
