#!/usr/bin/env bash
# Runs the real program on X11 (Xvfb under openbox, or with no window manager) on a 9 x 9 board
# seeded by a fixed clock, takes screenshots of the screen and reads the board back from them
# cell for cell and pixel for pixel against the core's own drawing (board_reference).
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
for tool in Xvfb xdpyinfo xprop import convert; do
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
# reference reports what it did not find.
shot="$work/shot.ppm"
last=
end=$((SECONDS + 60))
while ((SECONDS < end)); do
  kill -0 "$pelmora" 2>/dev/null || fail "the program ended: $(cat "$work/pelmora.log")"
  if import -window root -depth 8 "ppm:$shot" 2>"$work/import.log"; then
    if last=$(cd "$work" && "${clock[@]}" "$reference" "$shot" 2>&1); then
      echo "$me: $last"
      exit 0
    fi
  fi
  sleep 0.25
done
cp "$shot" "${TMPDIR:-/tmp}/x11_board_$wm.ppm" 2>/dev/null || true
fail "the board was not read back from the screen within 60 s: ${last:-no screenshot}" \
  "(last screenshot kept in ${TMPDIR:-/tmp}/x11_board_$wm.ppm)"
