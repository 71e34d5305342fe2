#!/usr/bin/env bash
# The Windows console build: cross-builds it with mingw-w64, runs its tests under wine, checks
# that its headless transcripts equal the Linux build's byte for byte, and plays it once in a
# real console window. Exits non-zero if anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test

jobs=$(nproc)
build=build/windows
work=$build/compare
windows_headless=$build/src/platform/script/gloomhall-headless.exe

source scripts/test-windows-wine.sh
source scripts/transcript-comparison.sh

echo "== windows: starting wine"
# Before the build, which runs the sound generator under wine; kept up until the console run.
trap stop_wine EXIT
trap "exit 1" INT TERM HUP PIPE
start_wine

echo "== windows cross build"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"

echo "== windows tests under wine"
# wine wants a console: script gives ctest a pseudo-terminal. On a terminal ctest colours its
# summary; the colour codes are dropped so that the log reads as plain text.
timeout 600 script -qec "ctest --preset windows -j $jobs --timeout 120" /dev/null </dev/null |
  sed 's/\x1b\[[0-9;]*m//g'

echo "== windows transcripts equal the linux build's"
compare_transcripts "$work" windows wine "$windows_headless"

# The console run starts a server of its own, on its virtual display.
stop_wine
bash scripts/test-windows-console.sh
echo "== windows: all passed"
