#!/usr/bin/env bash
# Makes the README's picture of gloomhall-window: runs the window's end-to-end test, which
# plays the real game on a virtual X server and saves the window as it shows the first game
# frame, and copies that screenshot to docs/. The frame is always the same, and so is the file.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$(nproc)" --target gloomhall-window-e2e
shot=build/debug/tests/window/gloomhall-window.png
rm -f "$shot"
ctest --preset debug -R 'WindowInXvfb\.TurnsForAsLongAsRightIsHeld'
mkdir -p docs
cp "$shot" docs/gloomhall-window.png
echo "docs/gloomhall-window.png: $(stat -c %s docs/gloomhall-window.png) bytes"
