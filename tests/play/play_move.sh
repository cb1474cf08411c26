#!/usr/bin/env bash
# Plays one move in the real program in a real X server: starts Xvfb, starts the program on a
# 3 x 1 board (three different colours, so any two neighbours make a move) with a command line
# it must ignore, finds its window by the first game's caption, presses cells 0 and 1 and waits
# for the caption to count the move. Every wait is bounded; a failure says what did not happen.
set -euo pipefail
# The program and xdotool both in a UTF-8 locale: without one, Qt writes the window's old-style
# title as raw bytes, which xdotool's caption search (an extended regular expression) misses.
export LC_ALL=C.UTF-8

program=${1:?usage: play_move.sh path/to/pelmora}
limit=20 # seconds for each wait
me=play_move
wait_seconds=$limit
# shellcheck source=../harness.sh
. "$(dirname "${BASH_SOURCE[0]}")/../harness.sh"

[ -x "$program" ] || fail "no program at $program"
for tool in Xvfb xdotool timeout; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done

start_x11 1024x768 none

mkdir -p "$work/config"
printf '[Pelmora]\nWidth=3\nHeight=1\n' >"$work/config/pelmora.ini"
# Arguments the toolkit would act on if they reached it (another platform, so no window on this
# display; another style; a board size): the program reads no command line.
ignored=(-platform offscreen -style fusion --size 9)
XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb "$program" "${ignored[@]}" \
  >"$work/game.log" 2>&1 &
pids+=($!)

find_window() {
  timeout "$limit" xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n 1
}
window=$(find_window '^ペルモラ - \(3x1\) 0手$') || true
[ -n "$window" ] || fail "no window captioned 'ペルモラ - (3x1) 0手' within ${limit}s" \
  "(started with '${ignored[*]}'; program log: $(cat "$work/game.log"))"

geometry=$(xdotool getwindowgeometry --shell "$window")
width=$(sed -n 's/^WIDTH=\([0-9]*\)$/\1/p' <<<"$geometry")
height=$(sed -n 's/^HEIGHT=\([0-9]*\)$/\1/p' <<<"$geometry")
[ -n "$width" ] && [ -n "$height" ] || fail "no geometry for window $window: $geometry"
[ "$width" -ge 200 ] && [ "$height" -ge 150 ] || fail "window too small: ${width}x${height}"

# Without a window manager the window has no decorations: the menu bar on top, the client
# below it. The layout rule places the cells for a client estimated 30 pixels less high than
# the window; the error of that estimate shifts the board's middle by at most half the
# difference, far less than half a cell.
client_height=$((height - 30))
cell=$(((width - 2) / 3))
[ $(((client_height - 2) / 1)) -lt "$cell" ] && cell=$((client_height - 2))
[ "$cell" -lt 3 ] && cell=3
origin_x=$(((width - 3 * cell + 1) / 2))
y=$((height - client_height + (client_height - cell + 1) / 2 + cell / 2))
for col in 0 1; do
  x=$((origin_x + col * cell + cell / 2))
  xdotool mousemove --window "$window" "$x" "$y" click 1
done

moved=$(find_window '^ペルモラ - \(3x1\) 1手$') || true
[ -n "$moved" ] || fail "the caption did not change to 'ペルモラ - (3x1) 1手' within ${limit}s" \
  "(caption now: '$(xdotool getwindowname "$window" 2>/dev/null)')"
echo "play_move: the move was counted in window $window (${width}x${height})"
