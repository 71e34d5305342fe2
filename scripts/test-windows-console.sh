#!/usr/bin/env bash
# gloomhall.exe once in a real console window, driven like a player: wineconsole on a virtual X
# server, keys typed with xdotool into the focused window, and what the console shows read back
# by console-probe (which starts the game in its console and copies the shown buffer and the
# title to a file while it runs). Checks the intro, the title screen, ENTER, the first game
# frame cell for cell, a step, a turn, ESC and exit status 0. Every wait has a time limit.
# Expects the windows preset built (scripts/test-windows.sh builds it first).
set -euo pipefail
cd "$(dirname "$0")/.."

build="$PWD/build/windows"
work="$build/console-run"
# GLOOMHALL_CONSOLE_GAME runs another copy, such as the one unpacked from the Windows zip.
game="${GLOOMHALL_CONSOLE_GAME:-$build/src/platform/win32/gloomhall.exe}"
probe="$build/tests/win32/console-probe.exe"
first_game_frame_source=tests/fixtures/enter-then-escape.out
screen="$work/screen.txt"

source scripts/test-windows-wine.sh

# The console's size, 120 columns by 40 rows, as the registry value's high and low words.
console_size=0x00280078
mini_map_top_row=10

xvfb_pid=""
console_pid=""
cleanup() {
    [ -n "$console_pid" ] && kill "$console_pid" 2>/dev/null || true
    stop_wine
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
# Also when stopped by a signal (an outer time limit, a closed pipe): nothing is left running.
trap "exit 1" INT TERM HUP PIPE

fail() {
    echo "FAIL: console run: $*" >&2
    if [ -f "$screen" ]; then
        echo "--- what the console showed last:" >&2
        cat "$screen" >&2
    fi
    exit 1
}

# wait_for SECONDS DESCRIPTION COMMAND...: polls COMMAND until it succeeds.
wait_for() {
    local seconds=$1 description=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        [ $SECONDS -lt $deadline ] || fail "no $description within $seconds s"
        sleep 0.1
    done
}

# Row N (from 0) of the shown buffer; rows follow the title and size lines of screen.txt.
row() { sed -n "$(($1 + 3))p" "$screen" 2>/dev/null; }
shown_frame() { sed -n '3,42p' "$screen" 2>/dev/null; }
# Map row N of the mini-map (columns 0..29, ASCII, so bytes are cells) of a frame on standard
# input, and of the frame shown.
frame_map_row() { sed -n "$(($1 + mini_map_top_row + 1))p" | cut -b 1-30; }
map_row() { shown_frame | frame_map_row "$1"; }

row_is() { [[ "$(row "$1")" =~ $2 ]]; }
blank_below_row_0() { [ -z "$(sed -n '4,42p' "$screen" | tr -d ' \n')" ]; }
shows_first_game_frame() { [ "$(shown_frame)" = "$expected_first_frame" ]; }
# A whole game frame is shown (screen.txt is replaced in one step, but may be missing meanwhile).
shows_game_frame() { row_is 0 '^Tip: '; }
view_at_rest() {
    local before
    before=$(shown_frame)
    sleep 0.5
    shows_game_frame && [ "$(shown_frame)" = "$before" ]
}
turned_from_view_after_step() { shows_game_frame && [ "$(shown_frame)" != "$view_after_step" ]; }
player_in_map_row_21() {
    [ "$(map_row 21)" = "$map_row_21_with_player" ] && [ "$(map_row 20)" = "$map_row_20_empty" ]
}
title_shows_frame_rate() {
    head -n 1 "$screen" 2>/dev/null | grep -Eqx 'Gloomhall: Descent - FPS: [0-9.e+]+'
}
has_exited() { [ -s "$work/exit.txt" ]; }

[ -f "$game" ] && [ -f "$probe" ] || fail "build the windows preset first ($game, $probe)"
rm -rf "$work" && mkdir -p "$work"

# The first game frame shows the view from the start position with nothing pressed, so it is
# the first frame of buffer 2 in the worked-out transcript, whatever the frame times.
expected_first_frame=$(awk '/^frame [0-9]+ 2$/ { inside = 1; next }
                            inside && taken < 40 { print; taken++ }' "$first_game_frame_source")
# Its mini-map: the game starts in map row 20 facing down the map, in a pocket that reaches
# down to row 21. A step down the pocket moves the player's X into row 21, in the same column,
# and leaves floor behind it.
map_row_20_with_player=$(frame_map_row 20 <<<"$expected_first_frame")
map_row_21_empty=$(frame_map_row 21 <<<"$expected_first_frame")
left_of_player=${map_row_20_with_player%%X*}
[ "$left_of_player" != "$map_row_20_with_player" ] ||
    fail "no player in map row 20 of $first_game_frame_source"
player_column=${#left_of_player}
map_row_20_empty=${map_row_20_with_player/X/.}
map_row_21_with_player="${map_row_21_empty:0:player_column}X${map_row_21_empty:player_column+1}"

echo "== windows: the game in a console window"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
wait_for 20 "virtual X server" test -s "$work/display"
export DISPLAY=":$(head -n 1 "$work/display")"

# A wine server left from the tests would open windows on no display: start one afresh here.
start_wine
for value in ScreenBufferSize WindowSize; do
    timeout 60 wine reg add 'HKCU\Console' /v "$value" /t REG_DWORD /d "$console_size" /f \
        >/dev/null
done

# The game starts in its own folder, where Audio/ lies next to it.
probe_dir=$(timeout 30 winepath -w "$work")
(cd "$(dirname "$game")" &&
    exec timeout 300 wineconsole "$probe" "$probe_dir" "$(basename "$game")") \
    >"$work/wineconsole.log" 2>&1 &
console_pid=$!
window=$(timeout 60 xdotool search --sync --name 'console-probe' | head -n 1) ||
    fail "no console window appeared"

wait_for 30 "first intro message" row_is 0 '^Marrowcliff presents\.\.\. *$'
[ "$(sed -n 2p "$screen")" = "120x40" ] || fail "the console is not 120 x 40"
blank_below_row_0 || fail "the first intro message is not alone on the console"
wait_for 30 "second intro message" row_is 0 '^A game inspired by r/Vaultlore *$'
blank_below_row_0 || fail "the second intro message is not alone on the console"
wait_for 30 "title screen" grep -q 'Press ENTER to start' "$screen"
row_is 0 '^Gloomhall: Descent ' || fail "the title screen has no title"

timeout 10 xdotool windowfocus --sync "$window"
timeout 10 xdotool key Return
wait_for 30 "first game frame" shows_first_game_frame
wait_for 30 "frame rate in the console title" title_shows_frame_rate
[[ "$(timeout 10 xdotool getwindowname "$window")" =~ ^Gloomhall:\ Descent\ -\ FPS:\ [0-9] ]] ||
    fail "the window title does not show the frame rate"
[ "$(map_row 20)" = "$map_row_20_with_player" ] || fail "the player is not at the start"

# A step, then a turn, each key held until its effect shows, however slowly the machine runs:
# the game starts facing straight down the pocket, whose end keeps the player in map row 21
# however long W stays down, and turning must not move the player.
timeout 10 xdotool keydown w
wait_for 30 "step into map row 21" player_in_map_row_21
timeout 10 xdotool keyup w
wait_for 30 "view at rest after the step" view_at_rest
view_after_step=$(shown_frame)
timeout 10 xdotool keydown Right
wait_for 30 "turned view" turned_from_view_after_step
timeout 10 xdotool keyup Right
player_in_map_row_21 || fail "turning moved the player"

timeout 10 xdotool key Escape
wait_for 30 "end of the game after ESC" has_exited
status=0
wait "$console_pid" || status=$?
console_pid=""
[ "$(cat "$work/exit.txt")" = "0" ] || fail "the game ended with status $(cat "$work/exit.txt")"
[ "$status" -eq 0 ] || fail "wineconsole ended with status $status"
echo "console run: intro, title, first game frame, step, turn, ESC, exit status 0"
