#!/usr/bin/env bash
# The WebAssembly build: builds the core and gloomhall-headless with Debian's emscripten, runs
# its tests under node (of the long ones, the lane sine and cosine on every float up to their
# bound, whose results depend on the runtime's libm), and checks that its headless transcripts equal the
# Linux build's byte for byte. Exits non-zero if anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/transcript-comparison.sh
scripts/install-deps.sh test

jobs=$(nproc)
build=build/web
work=$build/compare
web_headless=$build/src/platform/script/gloomhall-headless.js

echo "== web build"
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"

echo "== web tests under node"
ctest --preset web -j "$jobs" --timeout 600 -LE long
ctest --preset web -j "$jobs" --timeout 600 -L long -R EveryFloatUpToTheBound

echo "== web transcripts equal the linux build's"
compare_transcripts "$work" web node "$web_headless"
echo "== web: all passed"
