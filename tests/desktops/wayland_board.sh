#!/usr/bin/env bash
# Runs the real program natively on Wayland (a headless weston with its own runtime folder and
# socket) on a 9 x 9 board seeded by a fixed clock, takes screenshots of the output and reads the
# board back from them cell for cell and pixel for pixel against the core's own drawing
# (board_reference). The screenshot shows any pixel that is not opaque as magenta.
# Usage: wayland_board.sh PATH-TO-PELMORA PATH-TO-BOARD_REFERENCE
set -euo pipefail
export LC_ALL=C.UTF-8
program=${1:?usage: wayland_board.sh PELMORA BOARD_REFERENCE}
reference=${2:?usage: wayland_board.sh PELMORA BOARD_REFERENCE}
me="wayland_board"
# shellcheck source=../harness.sh
. "$(dirname "${BASH_SOURCE[0]}")/../harness.sh"
for tool in weston weston-screenshooter convert; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done
[ -x "$program" ] || fail "no program at $program"
[ -x "$reference" ] || fail "no board_reference at $reference"
program=$(realpath "$program") reference=$(realpath "$reference")

# Nothing of the caller's desktop reaches the program or the compositor.
unset DISPLAY WAYLAND_DISPLAY XDG_SESSION_TYPE QT_QPA_PLATFORM
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$work/shots"
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket="pelmora-$$"
weston --backend=headless-backend.so --use-pixman --debug --idle-time=0 --socket="$socket" \
  --shell=desktop-shell.so --width=1024 --height=768 >"$work/weston.log" 2>&1 &
pids+=($!)
wait_for "weston's socket" test -S "$XDG_RUNTIME_DIR/$socket"
export WAYLAND_DISPLAY=$socket

# The game seeds its board from the clock: both the program and the reference see this one.
use_frozen_clock "2026-01-01 00:00:00"
printf '[Pelmora]\nWidth=9\nHeight=9\n' >"$XDG_CONFIG_HOME/pelmora.ini"
# Qt chooses its Wayland platform by itself from WAYLAND_DISPLAY, as on a player's desktop.
"${clock[@]}" "$program" >"$work/pelmora.log" 2>&1 &
pelmora=$!
pids+=("$pelmora")

# shoot: a screenshot of the output as a binary PPM, transparency shown as magenta (a colour
# the board never has), left in $shot.
shot=
shoot() {
  rm -f "$work/shots"/*.png
  (cd "$work/shots" && weston-screenshooter >"$work/screenshooter.log" 2>&1) || return 1
  local png
  png=$(ls "$work/shots"/*.png 2>/dev/null | head -n 1)
  [ -n "$png" ] || return 1
  shot="$work/shot.ppm"
  convert "$png" -background magenta -flatten -depth 8 "ppm:$shot"
}

# The board is read back once the program has drawn; until then the reference reports what
# it did not find.
last=
end=$((SECONDS + 30))
while ((SECONDS < end)); do
  kill -0 "$pelmora" 2>/dev/null || fail "the program ended: $(cat "$work/pelmora.log")"
  if shoot; then
    if last=$(cd "$work" && "${clock[@]}" "$reference" "$shot" 2>&1); then
      echo "$me: $last"
      exit 0
    fi
  fi
  sleep 0.25
done
[ -n "$shot" ] && cp "$shot" "${TMPDIR:-/tmp}/wayland_board.ppm"
fail "the board was not read back from the screen within 30 s: ${last:-no screenshot}" \
  "(last screenshot kept in ${TMPDIR:-/tmp}/wayland_board.ppm)"
