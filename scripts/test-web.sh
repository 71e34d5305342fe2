#!/usr/bin/env bash
# The WebAssembly build: builds the core and gloomhall-headless with Debian's emscripten, runs
# its tests under node (of the long ones, the lane sine and cosine on every float up to their
# bound, whose results depend on the runtime's libm), and checks that its headless transcripts equal the
# Linux build's byte for byte. Exits non-zero if anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test

jobs=$(nproc)
build=build/web
work=$build/compare
linux_headless=build/debug/src/platform/script/gloomhall-headless
web_headless=$build/src/platform/script/gloomhall-headless.js

echo "== web build"
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"

echo "== web tests under node"
ctest --preset web -j "$jobs" --timeout 600 -LE long
ctest --preset web -j "$jobs" --timeout 600 -L long -R EveryFloatUpToTheBound

echo "== web transcripts equal the linux build's"
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs" --target gloomhall-headless
rm -rf "$work" && mkdir -p "$work"
python3 tests/tools/random_walk_script.py --seed 7 --frames 3000 >"$work/random-walk.txt"
for script in tests/fixtures/*.txt "$work/random-walk.txt"; do
    name=$(basename "$script" .txt)
    "$linux_headless" "$script" >"$work/$name.linux"
    timeout 120 node "$web_headless" "$script" >"$work/$name.web"
    if ! cmp "$work/$name.linux" "$work/$name.web"; then
        echo "FAIL: $name: the node transcript differs from the Linux one (see $work)" >&2
        exit 1
    fi
    tail -n 1 "$work/$name.linux" | grep -qx 'exit 0' ||
        { echo "FAIL: $name: the run did not end with ESC" >&2; exit 1; }
    echo "$name: $(grep -c '^frame' "$work/$name.linux") frames identical"
done
echo "== web: all passed"
