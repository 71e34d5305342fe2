#!/usr/bin/env bash
# Installs what is missing, builds the game (optimised) and starts it: in this terminal, or
# with --window in a window of its own (gloomhall-window).
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  "") game=build/release/src/platform/posix/gloomhall ;;
  --window) game=build/release/src/platform/window/gloomhall-window ;;
  *) echo "usage: $0 [--window]" >&2; exit 2 ;;
esac
scripts/install-deps.sh play
cmake --preset release >/dev/null
cmake --build --preset release
exec "$game"
