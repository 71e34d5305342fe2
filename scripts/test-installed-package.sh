#!/usr/bin/env bash
# Installs a gloomhall .deb on this machine with apt-get and uses it as a player would:
# gloomhall-headless from PATH replays a fixture, gloomhall in a pseudo-terminal shows the title
# and opens its sounds from the data folder, gloomhall-window opens on a virtual X server,
# the manual pages read, the menu entry validates. Then removes the package, also when a check
# fails, and checks that none of its files is left. Refuses to run where gloomhall is already
# installed, so that it never removes a player's own installation.
#   scripts/test-installed-package.sh dist/gloomhall_<version>_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."

deb=${1:?usage: $0 PACKAGE.deb}
[ -f "$deb" ] || { echo "FAIL: no package file $deb" >&2; exit 1; }
work=$PWD/build/package-tests/installed
# A player's PATH on Debian (/etc/profile), where the games' folder is.
player_path=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games
data_dir=/usr/share/games/gloomhall
version=$(dpkg-deb -f "$deb" Version)
display=:97

fail() {
    echo "FAIL: installed package: $*" >&2
    exit 1
}

installed() { dpkg-query -W -f='${Status}' gloomhall 2>/dev/null | grep -q 'install ok installed'; }

if installed; then
    fail "gloomhall is installed on this machine already; remove it (apt-get remove gloomhall) first"
fi

# What this script started in the background, ended by the clean-up whatever happens.
watcher=""
window_game=""
xvfb_pid=""
clean_up() {
    for pid in "$watcher" "$window_game" "$xvfb_pid"; do
        [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    done
    if installed; then
        DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq gloomhall >/dev/null
    fi
}
trap clean_up EXIT
# Also when stopped by a signal: the package never stays behind.
trap "exit 1" INT TERM HUP PIPE

rm -rf "$work" && mkdir -p "$work"
echo "== installing $deb"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$PWD/$deb" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log" >&2; fail "apt-get install failed"; }
package_files=$(dpkg -L gloomhall)  # read before the removal forgets it
as_player() { (cd "$work" && exec env PATH="$player_path" "$@"); }

echo "== gloomhall-headless from PATH"
[ "$(as_player sh -c 'command -v gloomhall-headless')" = /usr/games/gloomhall-headless ] ||
    fail "gloomhall-headless is not found in /usr/games on a player's PATH"
[ "$(as_player gloomhall-headless --version)" = "gloomhall-headless $version" ] ||
    fail "gloomhall-headless --version does not say $version"
as_player gloomhall-headless "$PWD/tests/fixtures/enter-then-escape.txt" >"$work/replay.out"
cmp "$work/replay.out" tests/fixtures/enter-then-escape.out ||
    fail "the installed gloomhall-headless does not replay the fixture as recorded"

echo "== gloomhall in a terminal, sounds from $data_dir"
inotifywait -q -m -e open --format %f "$data_dir/Audio" >"$work/opened.txt" 2>"$work/inotify.log" &
watcher=$!
sleep 0.5  # the watch is set up before the game starts
as_player env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" \
    python3 "$PWD/tests/tools/terminal_run.py" --size 120x40 --until "Press ENTER to start" \
    --type ESC -- gloomhall || fail "gloomhall did not show the title and end with status 0 after ESC"
sleep 0.5
kill "$watcher"
wait "$watcher" 2>/dev/null || true
watcher=""
# The sounds the game requests, from its list of them.
expected_sounds=$(sed -n 's/^inline constexpr char16_t k[A-Za-z]*Sound\[\] = u"Audio\/\([a-z_]*\.wav\)";$/\1/p' \
    src/flow/game_sounds.h | sort)
[ -n "$expected_sounds" ] || fail "no sound file found in src/flow/game_sounds.h"
[ "$(sort -u "$work/opened.txt")" = "$expected_sounds" ] ||
    fail "gloomhall opened $(sort -u "$work/opened.txt" | tr '\n' ' ')of $data_dir/Audio, not every sound"

echo "== gloomhall-window on a virtual X server"
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do DISPLAY=$display xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
# exec: the background job's process id is the game's, whose window is looked for.
(cd "$work" && exec env PATH="$player_path" DISPLAY="$display" SDL_AUDIODRIVER=dummy \
    gloomhall-window >"$work/window.log" 2>&1) &
window_game=$!
window=$(DISPLAY=$display timeout 20 xdotool search --sync --onlyvisible --pid "$window_game" |
    head -n 1) || fail "gloomhall-window opened no window within 20 s"
# ESC ends the game from the intro on; pressed until it has ended.
for _ in $(seq 40); do
    kill -0 "$window_game" 2>/dev/null || break
    DISPLAY=$display xdotool key --window "$window" Escape 2>/dev/null || true
    sleep 0.5
done
status=0
wait "$window_game" || status=$?
window_game=""
[ "$status" = 0 ] || { cat "$work/window.log" >&2; fail "gloomhall-window ended with status $status"; }

echo "== manual pages and the menu entry"
for page in "6 gloomhall" "6 gloomhall-window" "1 gloomhall-headless"; do
    # shellcheck disable=SC2086  # the section and the name
    text=$(as_player env MANPAGER=cat MANWIDTH=80 man $page 2>&1) || fail "man $page: $text"
    for heading in CONTROLS "EXIT STATUS" FILES; do
        grep -q "^$heading" <<<"$text" || fail "man $page has no $heading"
    done
    grep -q "Gloomhall $version" <<<"$text" || fail "man $page does not show version $version"
done
grep -q "$data_dir/Audio" <<<"$(as_player env MANPAGER=cat man 6 gloomhall)" ||
    fail "man gloomhall does not name the data folder"
desktop-file-validate /usr/share/applications/gloomhall-window.desktop ||
    fail "the menu entry does not validate"
echo "desktop-file-validate: no complaint"

echo "== removing the package"
DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq gloomhall >/dev/null
left=()
while IFS= read -r path; do
    # Shared folders (/usr, /usr/share/man/man6, ...) stay; the package's own files must not.
    [ -e "$path" ] && { [ ! -d "$path" ] || [[ "$path" == *gloomhall* ]]; } && left+=("$path")
done <<<"$package_files"
[ ${#left[@]} -eq 0 ] || fail "apt-get remove left ${left[*]}"
echo "installed package: played, read and removed without a trace"
