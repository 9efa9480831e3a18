#!/usr/bin/env bash
# Builds the web build's libraries once: Bullet and Box2D from Debian's own
# source packages, compiled to WebAssembly with emcmake (Emscripten's ports
# would download), plus an include folder that points at the header-only
# packages the game uses (spdlog with fmt, nlohmann-json, stb). Later runs find
# the stamp and return at once.
#
#   tools/web/deps.sh [CACHE]      (default build/web-deps)
# Prints nothing but errors and a line per built library.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cache=$(realpath -m "${1:-$root/build/web-deps}")
prefix=$cache/prefix
# Bump when the flags below change, so caches are rebuilt.
recipe=1
stamp=$prefix/.built-$recipe
[ -f "$stamp" ] && exit 0

export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}  # em++ needs Debian's acorn
command -v emcmake >/dev/null || { echo "web deps: emcmake not found (apt-get install emscripten)"; exit 1; }
jobs=${MR_JOBS:-6}
src=$cache/src
rm -rf "$prefix" "$cache/build"
mkdir -p "$src" "$prefix/include"

fetch() {  # source package name -> its unpacked folder
  local pkg=$1
  local dir
  dir=$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$pkg*" | head -1)
  if [ -z "$dir" ]; then
    (cd "$src" && apt-get source -qq "$pkg" >"$cache/$pkg.fetch.log" 2>&1) || {
      cat "$cache/$pkg.fetch.log"
      echo "web deps: apt-get source $pkg failed (is a deb-src entry for bookworm set up? tools/setup.sh adds one)"
      exit 1
    }
    dir=$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$pkg*" | head -1)
  fi
  echo "$dir"
}

build() {  # name source-dir cmake-args...
  local name=$1 dir=$2
  shift 2
  local b=$cache/build/$name
  emcmake cmake -S "$dir" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$cache/$name.log" 2>&1 &&
    cmake --build "$b" -j "$jobs" >>"$cache/$name.log" 2>&1 &&
    cmake --install "$b" >>"$cache/$name.log" 2>&1 || {
      tail -30 "$cache/$name.log"
      echo "web deps: building $name failed (log $cache/$name.log)"
      exit 1
    }
  echo "web deps: $name built"
}

bullet=$(fetch bullet)
box2d=$(fetch box2d)
# The game uses single precision Bullet 2 (rigid bodies and collision) only.
build bullet "$bullet" -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF \
  -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF \
  -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
  -DINSTALL_LIBS=ON
build box2d "$box2d" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF

# Header-only packages: the web compiler must not see the rest of /usr/include.
for h in spdlog fmt nlohmann stb; do
  [ -d "/usr/include/$h" ] || { echo "web deps: /usr/include/$h is missing (its -dev package)"; exit 1; }
  ln -sfn "/usr/include/$h" "$prefix/include/$h"
done
touch "$stamp"
