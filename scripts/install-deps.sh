#!/usr/bin/env bash
# Installs, with apt-get, the Debian 12 packages that a build needs and that are missing.
#   scripts/install-deps.sh play   what building and playing the game needs
#   scripts/install-deps.sh test   that, plus everything the full test run needs
#   scripts/install-deps.sh web    what building and serving the browser page needs
#   scripts/install-deps.sh packages   what scripts/package.sh and the packages' tests need
set -euo pipefail

play_packages=(build-essential cmake ninja-build pkgconf libsdl2-mixer-dev)
# gloomhall-window: SDL2_ttf for its text, fontconfig to find a monospace font, and one; Xlib, to
# learn of a lost display and of a missing window manager.
play_packages+=(libsdl2-ttf-dev libfontconfig-dev fonts-dejavu-core libx11-dev)
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev clang)
# The terminal tests: a terminal emulator library; libFuzzer for the default clang (libclang-rt-dev
# follows the default clang version, as the clang package does).
test_packages+=(libvterm-dev libclang-rt-dev)
# The Windows build: cross compiler, GoogleTest's source, wine, a virtual X server and a key
# typist for the console window, python3 for the random-walk script.
test_packages+=(g++-mingw-w64-x86-64-posix googletest wine64 wine xvfb xdotool python3)
# The window's end-to-end run reads the window's pixels and writes a screenshot.
test_packages+=(libpng-dev)
# The window's font tests: a monospace font in bitmap sizes only, which the window passes over.
test_packages+=(fonts-terminus-otb)
# The path tests on older processors run under qemu's emulated x86-64 models.
test_packages+=(qemu-user)
# The WebAssembly build: Debian's emscripten (em++, offline) and node to run its programs.
test_packages+=(emscripten nodejs)
# The browser end-to-end test: Debian's chromium, driven by playwright-core from npm (which
# this machine's nodejs package brings).
test_packages+=(chromium)

# The browser page: built with Debian's emscripten (whose link step runs node), served by python3.
web_packages=(cmake ninja-build emscripten nodejs python3)

# The packages: Debian's packaging tools and checkers, zip for the Windows and web zips,
# inotify-tools to see which sound files the installed game opens, man-db for its manual pages.
packaging_packages=(dpkg-dev lintian desktop-file-utils zip unzip inotify-tools man-db)
# The Windows zip comes from the mingw-w64 build, which runs its sound generator under wine.
packaging_packages+=(g++-mingw-w64-x86-64-posix googletest wine64 wine xvfb xdotool python3)
# The arm64 package: Debian's cross compiler and the arm64 libraries of the three programs and
# of the tests' configuration (multiarch), run under qemu's user mode. SDL2_mixer's arm64
# development files want a JACK one; the arm64 twin of the machine's own, libjack-dev, fits.
arm64_packages=(g++-aarch64-linux-gnu qemu-user libsdl2-mixer-dev:arm64 libsdl2-ttf-dev:arm64
  libfontconfig-dev:arm64 libx11-dev:arm64 libjack-dev:arm64 libvterm-dev:arm64 libpng-dev:arm64)

case "${1:-}" in
  play) wanted=("${play_packages[@]}") ;;
  web) wanted=("${web_packages[@]}") ;;
  test) wanted=("${play_packages[@]}" "${test_packages[@]}") ;;
  packages) wanted=("${play_packages[@]}" "${web_packages[@]}" "${packaging_packages[@]}"
    "${arm64_packages[@]}") ;;
  *) echo "usage: $0 play|test|web|packages" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "These packages are missing: ${missing[*]}" >&2
  echo "Run this as root (or with sudo) to install them." >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if [[ " ${missing[*]}" == *:arm64* ]] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
  dpkg --add-architecture arm64
fi
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
