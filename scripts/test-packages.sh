#!/usr/bin/env bash
# Makes the packages (scripts/package.sh) and tests each the way a player uses it: lintian on
# the Debian packages; the arm64 build's portable tests and transcripts under qemu, byte for
# byte the amd64 build's; the Windows zip unpacked into an empty folder and run there under
# wine; the amd64 package installed on this machine with apt-get, played, and removed without a
# trace. Prints each step's time. Expects the windows preset built (scripts/test-windows.sh).
# Exits non-zero if anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh packages
source scripts/transcript-comparison.sh

dist=dist
work=build/package-tests
# The transcripts of the other builds are compared with the packaged amd64 build's.
REFERENCE_HEADLESS=build/deb-amd64/src/platform/script/gloomhall-headless
arm64_build=build/arm64
qemu=(qemu-aarch64 -L /usr/aarch64-linux-gnu)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# timed NAME COMMAND...: runs COMMAND and says how long it took.
timed() {
    local name=$1 start=$SECONDS
    shift
    "$@"
    echo "-- $name: $((SECONDS - start)) s"
}

run_lintian() {
    for deb in "$dist"/gloomhall_*_amd64.deb "$dist"/gloomhall_*_arm64.deb; do
        echo "lintian $deb:"
        # Errors fail the run; warnings and notes are shown.
        lintian --fail-on error --info "$deb" || fail "lintian reports errors in $deb"
    done
}

test_arm64() {
    cmake --build --preset arm64 -j "$(nproc)" --target gloomhall-tests
    # The portable tests (the long ones are left out: under qemu they take far too long).
    "${qemu[@]}" "$arm64_build/tests/gloomhall-tests" --gtest_brief=1 ||
        fail "the portable tests fail on arm64"
    compare_transcripts "$work/arm64" arm64 "${qemu[@]}" \
        "$arm64_build/src/platform/script/gloomhall-headless"
}

test_windows_zip() {
    local unpacked=$work/windows
    rm -rf "$unpacked" && mkdir -p "$unpacked"
    unzip -q "$(echo "$dist"/gloomhall-*-windows-x64.zip)" -d "$unpacked"
    windows_folder=$(echo "$PWD/$unpacked"/*/)
    for file in gloomhall.exe gloomhall-headless.exe README.txt Audio/theme.wav; do
        [ -f "$windows_folder/$file" ] || fail "the Windows zip has no $file"
    done
    source scripts/test-windows-wine.sh
    trap stop_wine EXIT
    start_wine
    # Run in the unpacked folder; wine's Z: drive finds the scripts by their absolute paths.
    compare_transcripts "$work/windows-zip" windows-zip \
        env -C "$windows_folder" wine ./gloomhall-headless.exe
    # The console run starts a server of its own, on its virtual display.
    stop_wine
    trap - EXIT
    GLOOMHALL_CONSOLE_GAME="${windows_folder}gloomhall.exe" bash scripts/test-windows-console.sh
}

# The browser build's zip: unpacked and served as a host would serve it, with the isolation
# headers; its page and its game's WebAssembly must come back as they lie in the zip, the page
# with the headers that let its game run.
test_web_zip() {
    local zip
    zip=$(echo "$dist"/gloomhall-*-web.zip)
    [ -f "$zip" ] || fail "scripts/package.sh made no web zip"
    local unpacked=$work/web
    rm -rf "$unpacked" && mkdir -p "$unpacked"
    unzip -q "$zip" -d "$unpacked"
    local page
    page=$(echo "$unpacked"/*/index.html)
    [ -f "$page" ] || fail "the web zip has no index.html in its folder"
    python3 -u scripts/serve-web.py "$(dirname "$page")" 0 >"$work/web-server.log" 2>&1 &
    local server=$!
    local address=""
    for _ in $(seq 50); do
        address=$(head -n 1 "$work/web-server.log")
        [ -n "$address" ] && break
        sleep 0.1
    done
    local served=0
    [ -n "$address" ] && python3 - "$address" "$(dirname "$page")" <<'PY' && served=1
import sys, urllib.request
from pathlib import Path
address, folder = sys.argv[1], Path(sys.argv[2])
for name in ["index.html", *sorted(p.name for p in folder.glob("*.wasm"))]:
    with urllib.request.urlopen(address + name, timeout=10) as answer:
        if answer.read() != (folder / name).read_bytes():
            sys.exit(f"{name} is not served as it lies in the zip")
        if answer.headers.get("Cross-Origin-Embedder-Policy") != "require-corp":
            sys.exit(f"{name} comes without the isolation headers")
PY
    kill "$server"
    wait "$server" 2>/dev/null || true
    [ $served = 1 ] || fail "the unpacked web folder is not served as it lies in the zip"
    echo "web zip: unpacked, its page and WebAssembly served with the isolation headers"
}

timed "packages made" bash scripts/package.sh
timed "lintian" run_lintian
timed "arm64 under qemu" test_arm64
timed "windows zip" test_windows_zip
timed "web zip" test_web_zip
timed "amd64 package installed and removed" bash scripts/test-installed-package.sh \
    "$(echo "$dist"/gloomhall_*_amd64.deb)"
echo "== packages: all passed"
