#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the debug build, the sanitizer build
# and every other test kind, then makes the packages and tests them. Exits non-zero if anything
# fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test

jobs=$(nproc)

run_preset() {
  echo "== $1 build and tests"
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$jobs"
  ctest --preset "$1" -j "$jobs"
}

run_preset debug
run_preset asan
bash scripts/test-fuzz.sh
bash scripts/test-windows.sh
bash scripts/test-web.sh
bash scripts/test-browser.sh
# After the Windows and web tests: the Windows zip and the web zip are made from their builds.
bash scripts/test-packages.sh
echo "== all test kinds passed"
