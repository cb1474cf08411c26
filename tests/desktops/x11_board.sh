#!/usr/bin/env bash
# Runs the real program on X11 (Xvfb under openbox, or with no window manager) on a 9 x 9 board
# seeded by a fixed clock, takes screenshots of the screen and reads the board back from them
# cell for cell and pixel for pixel against the core's own drawing (board_reference): the first
# board, then the board after presses on cells that select and move, each repainted in place.
# Usage: x11_board.sh PATH-TO-PELMORA PATH-TO-BOARD_REFERENCE openbox|none
set -euo pipefail
export LC_ALL=C.UTF-8
program=${1:?usage: x11_board.sh PELMORA BOARD_REFERENCE openbox|none}
reference=${2:?usage: x11_board.sh PELMORA BOARD_REFERENCE openbox|none}
wm=${3:?usage: x11_board.sh PELMORA BOARD_REFERENCE openbox|none}
me="x11_board ($wm)"
wait_seconds=60
# shellcheck source=../harness.sh
. "$(dirname "${BASH_SOURCE[0]}")/../harness.sh"
for tool in Xvfb xdpyinfo xprop xdotool import convert; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done
[ -x "$program" ] || fail "no program at $program"
[ -x "$reference" ] || fail "no board_reference at $reference"
program=$(realpath "$program") reference=$(realpath "$reference")

# Nothing of the caller's desktop reaches the program.
unset DISPLAY WAYLAND_DISPLAY XDG_SESSION_TYPE
export QT_QPA_PLATFORM=xcb
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"

start_x11 1024x768 "$wm"

# The game seeds its board from the clock: both the program and the reference see this one.
use_frozen_clock "2026-01-01 00:00:00"
printf '[Pelmora]\nWidth=9\nHeight=9\n' >"$XDG_CONFIG_HOME/pelmora.ini"
"${clock[@]}" "$program" >"$work/pelmora.log" 2>&1 &
pelmora=$!
pids+=("$pelmora")

# The board is read back from the whole screen once the program has drawn; until then the
# reference reports what it did not find. await_board [COL,ROW ...]: the board after these
# presses, or a failure after 60 s.
shot="$work/shot.ppm"
last=
await_board() {
  local end=$((SECONDS + 60))
  while ((SECONDS < end)); do
    kill -0 "$pelmora" 2>/dev/null || fail "the program ended: $(cat "$work/pelmora.log")"
    if import -window root -depth 8 "ppm:$shot" 2>"$work/import.log"; then
      if last=$(cd "$work" && "${clock[@]}" "$reference" "$shot" "$@" 2>&1); then
        echo "$me: $last"
        return 0
      fi
    fi
    sleep 0.25
  done
  cp "$shot" "${TMPDIR:-/tmp}/x11_board_$wm.ppm" 2>/dev/null || true
  fail "the board${1:+ after pressing $*} was not read back from the screen within 60 s:" \
    "${last:-no screenshot} (last screenshot kept in ${TMPDIR:-/tmp}/x11_board_$wm.ppm)"
}
await_board
pattern='client [0-9]+x[0-9]+ at \(([0-9]+), ([0-9]+)\), board [0-9]+x[0-9]+ at \(([0-9]+), ([0-9]+)\), cell ([0-9]+)'
[[ $last =~ $pattern ]] || fail "no layout in: $last"
left=$((BASH_REMATCH[1] + BASH_REMATCH[3])) top=$((BASH_REMATCH[2] + BASH_REMATCH[4]))
cell=${BASH_REMATCH[5]}

# Presses that select a cell, move with a neighbour and select again where one was just drawn:
# what repaints pixels the X server was handed a moment before.
presses=("0,0" "1,0" "1,1" "2,1" "2,2" "4,4")
for press in "${presses[@]}"; do
  xdotool mousemove $((left + ${press%,*} * cell + cell / 2)) \
    $((top + ${press#*,} * cell + cell / 2)) click 1
  sleep 0.2
done
xdotool mousemove 0 0
await_board "${presses[@]}"
if ! [[ $last =~ cell\ [0-9]+,\ ([0-9]+)\ moves ]] || ((BASH_REMATCH[1] == 0)); then
  fail "the presses made no move: $last"
fi
