#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the debug build, the sanitizer build
# and every other test kind. Exits non-zero if anything fails.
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
run_preset tsan
bash scripts/test-fuzz.sh
bash scripts/test-windows.sh
bash scripts/test-web.sh
bash scripts/test-browser.sh
echo "== all test kinds passed"
