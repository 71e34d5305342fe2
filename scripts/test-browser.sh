#!/usr/bin/env bash
# The browser end-to-end test: the web build's page, served on the loopback with the isolation
# headers, played in Debian's headless chromium through playwright-core (pinned in
# tests/web/package-lock.json; no browser is downloaded). Reuses the web build that
# scripts/test-web.sh made. With --screenshot, copies the first game frame it saved to docs/.
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  "") copy_screenshot=no ;;
  --screenshot) copy_screenshot=yes ;;
  *) echo "usage: $0 [--screenshot]" >&2; exit 2 ;;
esac
scripts/install-deps.sh test

echo "== web site build"
cmake --preset web >/dev/null
cmake --build --preset web -j "$(nproc)"

echo "== browser test"
(cd tests/web && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
shot=build/web/browser/gloomhall-web.png
rm -f "$shot"
(cd tests/web && timeout 180 node --test)
if [ "$copy_screenshot" = yes ]; then
  cp "$shot" docs/gloomhall-web.png
  echo "docs/gloomhall-web.png: $(stat -c %s docs/gloomhall-web.png) bytes"
fi
