#!/usr/bin/env bash
# Installs what is missing, builds the game (optimised) and starts it: in this terminal, with
# --window in a window of its own (gloomhall-window), or with --web as a page served on this
# machine's loopback (http://127.0.0.1:PORT/, printed) until Ctrl+C.
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  "") game=build/release/src/platform/posix/gloomhall ;;
  --window) game=build/release/src/platform/window/gloomhall-window ;;
  --web)
    scripts/install-deps.sh web
    cmake --preset web >/dev/null
    cmake --build --preset web --target gloomhall-web
    echo "Open the address below in a browser; Ctrl+C stops serving." >&2
    exec python3 scripts/serve-web.py build/web/site 0
    ;;
  *) echo "usage: $0 [--window | --web]" >&2; exit 2 ;;
esac
scripts/install-deps.sh play
cmake --preset release >/dev/null
cmake --build --preset release
exec "$game"
