#!/usr/bin/env bash
# Installs what is missing, builds the game (optimised) and starts it in this terminal.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh play
cmake --preset release >/dev/null
cmake --build --preset release
exec build/release/src/platform/posix/gloomhall
