#!/usr/bin/env bash
# Plays the real program in a real X server: a 3 x 1 game won with two presses, a name typed
# into the record dialog, the list that follows closed with Esc (twice, the second time with a
# Japanese name), the program ended from its menu, and the names and counts read back from the
# profile file. Usage: win_game.sh PATH-TO-PELMORA
set -euo pipefail
# The program and xdotool both in a UTF-8 locale: without one, Qt writes the window's old-style
# title as raw bytes, which xdotool's caption search (an extended regular expression) misses.
export LC_ALL=C.UTF-8

program=${1:?usage: win_game.sh PATH-TO-PELMORA}
me=win_game
wait_seconds=20
# shellcheck source=../harness.sh
. "$(dirname "${BASH_SOURCE[0]}")/../harness.sh"
[ -x "$program" ] || fail "no program at $program"

no_window_named() { ! window_named "$@"; }
caption_is() { [ "$(xdotool getwindowname "$main" 2>/dev/null)" = "$1" ]; }

# ---- A private X server, home and profile folder ----------------------------------------

export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
profile="$XDG_CONFIG_HOME/pelmora.ini"
printf '[Pelmora]\nWidth=3\nHeight=1\n' >"$profile"

start_x11 1024x768 none
QT_QPA_PLATFORM=xcb "$program" >"$work/pelmora.log" 2>&1 &
pelmora=$!
pids+=("$pelmora")
started() {
    running "$pelmora" || fail "the program ended at start on $DISPLAY"
    window_named 'ペルモラ - (3x1) 0手'
}
wait_for "the main window \"ペルモラ - (3x1) 0手\"" started
main=$found

# ---- Where the cells are ----------------------------------------------------------------

# The client area is the window below its menu bar, whose height is not known from outside:
# between 0 and $menu_max pixels. The window is made wide enough for the 3 x 1 board's cell
# size to follow from the width alone; the cells are then so tall that a press at the height
# of the board's middle for the middle of that range hits the row.
menu_max=60
eval "$(xdotool getwindowgeometry --shell "$main")"
if [ $(((WIDTH - 2) / 3)) -gt $((HEIGHT - menu_max - 2)) ]; then
    xdotool windowsize --sync "$main" 600 400 || fail "could not size the main window"
    eval "$(xdotool getwindowgeometry --shell "$main")"
fi
cell=$(((WIDTH - 2) / 3))
[ "$cell" -le $((HEIGHT - menu_max - 2)) ] || fail "main window too small: ${WIDTH}x${HEIGHT}"
[ "$cell" -gt "$menu_max" ] || fail "cells too small to hit: $cell"
origin_x=$(((WIDTH - 3 * cell + 1) / 2))
menu=$((menu_max / 2))
press_y=$((menu + (HEIGHT - menu - cell + 1) / 2 + cell / 2))
cell_x() { echo $((origin_x + $1 * cell + cell / 2)); }

press_cell() {
    xdotool mousemove --window "$main" "$(cell_x "$1")" "$press_y" click 1
    sleep 0.3
}

# ---- Two won games ------------------------------------------------------------------------

# win_and_record NAME ROUND: wins the 3 x 1 game on the screen, types NAME into the record
# dialog and closes the list with Esc.
win_and_record() {
    local name=$1 round=$2
    press_cell 0
    caption_is 'ペルモラ - (3x1) 0手' || fail "round $round: the first press made a move"
    press_cell 1
    wait_for "round $round: the record dialog \"記録更新\"" window_named '記録更新'
    local record=$found
    caption_is 'ペルモラ - (3x1) 1手' || fail "round $round: the caption does not show 1 move"
    xdotool windowfocus --sync "$record" 2>/dev/null || true
    # xdotool types a character missing from the keyboard map by mapping it onto a spare key
    # just before pressing that key; the program reads the changed map a little later, so
    # the keys go slowly enough for each change to arrive before the next.
    xdotool type --delay 250 "$name"
    xdotool key Return
    wait_for "round $round: the record dialog to close" no_window_named '記録更新'
    wait_for "round $round: the list \"ハイスコア (3x1)\"" window_named 'ハイスコア (3x1)'
    local list=$found
    xdotool windowfocus --sync "$list" 2>/dev/null || true
    xdotool key Escape
    wait_for "round $round: the list to close" no_window_named 'ハイスコア (3x1)'
}

win_and_record Ann 1

# A double press on the solved board starts a new game of the same size.
xdotool mousemove --window "$main" "$(cell_x 1)" "$press_y" click --repeat 2 --delay 60 1
wait_for "a new game after the double press" caption_is 'ペルモラ - (3x1) 0手'

win_and_record '山田' 2

# ---- The end: Exit from the Game menu (Alt+G, then X) -----------------------------------

xdotool windowfocus --sync "$main" 2>/dev/null || true
xdotool key alt+g
sleep 0.5
xdotool key x
gone() { ! running "$pelmora"; }
wait_for "the program to end after Exit" gone
status=0
wait "$pelmora" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with exit code $status"

# ---- The profile --------------------------------------------------------------------------

section=$(awk '/^\[/ { inside = ($0 == "[3x1]") ; next } inside' "$profile" | tr -d '\r')
expected=$'Time0=1\nName0=Ann\nTime1=1\nName1=山田'
[ "$section" = "$expected" ] ||
    fail "the [3x1] section reads:"$'\n'"$section"$'\n'"expected:"$'\n'"$expected"
grep -qx 'Width=3' "$profile" && grep -qx 'Height=1' "$profile" ||
    fail "the board size is gone from the profile"
echo "win_game: both records stored; the program ended with exit code 0"
