#!/usr/bin/env bash
# Plays the real program natively on Wayland with real input: weston runs in an X server
# (Xvfb) as its output window, and xdotool's pointer and keys on that window reach the program
# through the compositor. On a 3 x 1 board seeded by a fixed clock: the window is dragged by
# its title bar and the board read back after the move (board_reference), two presses win the
# game, the record dialog takes a name from the keyboard, the list closes with Esc, the About
# and board-size dialogs open and close by mnemonics and Esc, and Game -> Exit by mnemonics
# ends the program with status 0 and the name in the profile.
# Usage: wayland_play.sh PATH-TO-PELMORA PATH-TO-BOARD_REFERENCE
set -euo pipefail
export LC_ALL=C.UTF-8
program=${1:?usage: wayland_play.sh PELMORA BOARD_REFERENCE}
reference=${2:?usage: wayland_play.sh PELMORA BOARD_REFERENCE}
me=wayland_play
# shellcheck source=../harness.sh
. "$(dirname "${BASH_SOURCE[0]}")/../harness.sh"
for tool in Xvfb xdotool weston weston-screenshooter convert; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done
[ -x "$program" ] || fail "no program at $program"
[ -x "$reference" ] || fail "no board_reference at $reference"
program=$(realpath "$program") reference=$(realpath "$reference")

unset WAYLAND_DISPLAY XDG_SESSION_TYPE QT_QPA_PLATFORM
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$work/shots"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# Without an X window manager weston's output window sits in the X screen's corner, so X
# coordinates there are output coordinates. The X screen is larger: weston takes the pointer
# only when it enters its window, so the pointer starts outside.
start_x11 1280x1024 none
# No panel: nothing on the desktop that a stray click could start.
printf '[shell]\npanel-position=none\nlocking=false\n' >"$work/weston.ini"
socket="pelmora-$$"
weston --backend=x11-backend.so --use-pixman --debug --idle-time=0 --socket="$socket" \
  --config="$work/weston.ini" --width=1024 --height=768 >"$work/weston.log" 2>&1 &
pids+=($!)
wait_for "weston's socket" test -S "$XDG_RUNTIME_DIR/$socket"
output_window() { xwininfo -root -children 2>/dev/null | grep -q "Weston Compositor"; }
wait_for "weston's output window" output_window
xdotool mousemove 1200 1000

use_frozen_clock "2026-01-01 00:00:00"
profile="$XDG_CONFIG_HOME/pelmora.ini"
printf '[Pelmora]\nWidth=3\nHeight=1\n' >"$profile"
# Only Wayland reaches the program: no DISPLAY, so Qt cannot fall back to X11.
env -u DISPLAY WAYLAND_DISPLAY="$socket" "${clock[@]}" "$program" >"$work/pelmora.log" 2>&1 &
pelmora=$!
pids+=("$pelmora")

shot=
shoot() {
  rm -f "$work/shots"/*.png
  (cd "$work/shots" && WAYLAND_DISPLAY=$socket weston-screenshooter) >/dev/null 2>&1 || return 1
  local png
  png=$(ls "$work/shots"/*.png 2>/dev/null | head -n 1)
  [ -n "$png" ] || return 1
  shot="$work/shot.ppm"
  convert "$png" -background magenta -flatten -depth 8 "ppm:$shot"
}
# read_board: the first board read back exactly; the client's place and the cell size are
# left in $left $top $width $height $cell.
seen=
read_board() {
  kill -0 "$pelmora" 2>/dev/null || fail "the program ended: $(cat "$work/pelmora.log")"
  # The compositor draws its pointer into the screenshot: out of the way, on the desktop.
  xdotool mousemove 1020 760
  shoot || return 1
  seen=$(cd "$work" && "${clock[@]}" "$reference" "$shot" 2>&1) || return 1
  [[ "$seen" =~ client\ ([0-9]+)x([0-9]+)\ at\ \(([0-9]+),\ ([0-9]+)\).*cell\ ([0-9]+) ]] || return 1
  width=${BASH_REMATCH[1]} height=${BASH_REMATCH[2]} left=${BASH_REMATCH[3]}
  top=${BASH_REMATCH[4]} cell=${BASH_REMATCH[5]}
}
board_read() {
  local end=$((SECONDS + 30))
  while ((SECONDS < end)); do
    read_board && return 0
    sleep 0.25
  done
  fail "$1: the board was not read back: ${seen:-no screenshot}"
}

board_read "the first board"
echo "$me: first board: $seen"
first_left=$left first_top=$top

# The title bar lies above the menu bar, which lies above the client area. The compositor
# moves the window only once the program has answered the press with a request to move it;
# motions that reach the compositor before that request are lost, so a drag that moved
# nothing is tried again, from the same place.
drag() {
  local x=$((first_left + width / 2)) y=$((first_top - 36)) step
  xdotool mousemove "$x" "$y"
  sleep 0.3
  xdotool mousedown 1
  for step in 1 2 3 4; do
    sleep 0.2
    xdotool mousemove $((x + step * 20)) $((y + step * 15))
  done
  sleep 0.2
  xdotool mouseup 1
}
moved() { read_board && [ "$left" -ne "$first_left" ] && [ "$top" -ne "$first_top" ]; }
for _ in 1 2 3; do
  drag
  for _ in $(seq 8); do
    moved && break 2
    sleep 0.25
  done
done
moved || fail "three drags of the title bar did not show the board at a new place: $seen"
echo "$me: after the move: $seen"

cell_x() { echo $((left + (width - 3 * cell + 1) / 2 + $1 * cell + cell / 2)); }
cell_y=$((top + (height - cell + 1) / 2 + cell / 2))
# Each key waits for the screen to show what the one before it did (a dialog or menu opened
# or closed, a name typed), and a moment more for the window it is meant for to take it.
before=
remember() {
  xdotool mousemove 1020 760
  shoot || fail "no screenshot"
  before=$(md5sum <"$shot")
}
changed() { shoot && [ "$(md5sum <"$shot")" != "$before" ]; }
# The screen has changed and shows the same in two screenshots a moment apart: a menu or
# dialog is up whole, not half drawn.
still() {
  local first
  first=$(md5sum <"$shot")
  sleep 0.3
  shoot && [ "$(md5sum <"$shot")" = "$first" ]
}
then_wait() {
  wait_for "$1" changed
  wait_for "the screen to settle after $1" still
  sleep 0.3
}
press_key() {
  local what=$1
  shift
  remember
  xdotool key "$@"
  then_wait "$what"
}
remember
xdotool mousemove "$(cell_x 0)" "$cell_y" click 1
sleep 0.3
xdotool mousemove "$(cell_x 1)" "$cell_y" click 1
then_wait "the winning move"
sleep 1
remember
xdotool type --delay 100 Wayland
then_wait "the name typed into the record dialog"
xdotool key Return
recorded() { grep -qx 'Name0=Wayland' "$profile"; }
wait_for "the name typed into the record dialog to reach the profile" recorded
sleep 1
# When a dialog closes the compositor decides which window gets the keyboard (weston 10 has no
# activation request for the program to make), and weston does not always give it back to the
# main window in time for the next key: as a player would, a click on the main window's title
# bar before it. The keyboard-only run is shown on X11 (tests/dialogs/keyboard_only.sh).
focus_main() {
  xdotool mousemove $((left + width / 2)) $((top - 36)) click 1
  sleep 0.5
}
press_key "the list to close on Esc" Escape
focus_main
press_key "the Help menu to open on Alt+H" alt+h
press_key "the About dialog to open on A" a
press_key "the About dialog to close on Esc" Escape
focus_main
press_key "the Game menu to open on Alt+G" alt+g
press_key "the board-size dialog to open on C" c
press_key "the board-size dialog to close on Esc" Escape
focus_main
press_key "the Game menu to open on Alt+G" alt+g
xdotool key x
ended() { ! kill -0 "$pelmora" 2>/dev/null; }
wait_for "the program to end after Game -> Exit" ended
status=0
wait "$pelmora" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "$me: won, recorded, About and board size opened and closed, ended by Game -> Exit with status 0"
