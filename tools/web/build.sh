#!/usr/bin/env bash
# Builds the web release into build/web/site: index.html, morph-runner.js,
# .wasm and .data, plain static files. The libraries come from
# tools/web/deps.sh, built once into build/web-deps.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}  # em++ needs Debian's acorn
tools/web/deps.sh
cmake --preset web >/dev/null
cmake --build --preset web -j "${MR_JOBS:-6}"
