#!/usr/bin/env bash
# Starts the real program in a real X server while another process keeps the profile's lock,
# as a copy stopped in the middle of a write would: the window must appear with the stored
# board, a move must still count, and the start-up writes, which fail after their bounded wait,
# must leave the file byte for byte as it was. Every wait is bounded; a failure says what did
# not happen. With --wm the X server runs openbox, as a player's desktop runs a window
# manager. Usage: locked_profile.sh [--wm] PATH-TO-PELMORA
set -euo pipefail
# The program and xdotool both in a UTF-8 locale: without one, Qt writes the window's old-style
# title as raw bytes, which xdotool's caption search (an extended regular expression) misses.
export LC_ALL=C.UTF-8

wm=
if [ "${1:-}" = --wm ]; then
  wm=openbox
  shift
fi
program=${1:?usage: locked_profile.sh [--wm] PATH-TO-PELMORA}
limit=20 # seconds for each wait
me=locked_profile
wait_seconds=$limit
# shellcheck source=../harness.sh
. "$(dirname "${BASH_SOURCE[0]}")/../harness.sh"

[ -x "$program" ] || fail "no program at $program"
for tool in Xvfb xdotool xprop timeout flock $wm; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done

start_x11 1024x768 "${wm:-none}"

# A 3 x 1 board stored in a form that every start rewrites ("03" is written back as "3"), so
# a write that got through would show in the file's bytes.
config="$work/config"
mkdir -p "$config"
printf '[Pelmora]\nWidth=03\nHeight=01\n' >"$config/pelmora.ini"
cp "$config/pelmora.ini" "$work/before.ini"

# Another process takes the lock and keeps it until it is ended: one process, so ending it
# lets the lock go, with no output of its own that the test's caller would wait for.
(
  exec 9>"$config/.pelmora.ini.lock" >/dev/null 2>&1
  flock --exclusive 9
  touch "$work/held"
  exec sleep 600
) &
holder_pid=$!
pids+=("$holder_pid")
for ((i = 0; i < limit * 10; i++)); do
  [ -e "$work/held" ] && break
  sleep 0.1
done
[ -e "$work/held" ] || fail "the lock was not taken within ${limit}s"

XDG_CONFIG_HOME="$config" QT_QPA_PLATFORM=xcb "$program" >"$work/game.log" 2>&1 &
game_pid=$!
pids+=("$game_pid")

find_window() {
  timeout "$limit" xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n 1
}
window=$(find_window '^ペルモラ - \(3x1\) 0手$') || true
[ -n "$window" ] || fail "no window captioned 'ペルモラ - (3x1) 0手' within ${limit}s while" \
  "the lock was held (program log: $(cat "$work/game.log"))"

# Play goes on: one press on each of the first two cells counts a move. The program's window
# (without the window manager's frame) has the menu bar on top and the client below it, about
# 30 pixels less high.
geometry=$(xdotool getwindowgeometry --shell "$window")
width=$(sed -n 's/^WIDTH=\([0-9]*\)$/\1/p' <<<"$geometry")
height=$(sed -n 's/^HEIGHT=\([0-9]*\)$/\1/p' <<<"$geometry")
if [ -z "$width" ] || [ -z "$height" ]; then
  fail "no geometry for window $window: $geometry"
fi
client_height=$((height - 30))
cell=$(((width - 2) / 3))
[ $((client_height - 2)) -lt "$cell" ] && cell=$((client_height - 2))
origin_x=$(((width - 3 * cell + 1) / 2))
y=$((height - client_height + (client_height - cell + 1) / 2 + cell / 2))
for col in 0 1; do
  xdotool mousemove --window "$window" $((origin_x + col * cell + cell / 2)) "$y" click 1
done
moved=$(find_window '^ペルモラ - \(3x1\) 1手$') || true
[ -n "$moved" ] || fail "the caption did not change to 'ペルモラ - (3x1) 1手' within ${limit}s" \
  "(caption now: '$(xdotool getwindowname "$window" 2>/dev/null)')"

kill -0 "$game_pid" 2>/dev/null || fail "the program ended (log: $(cat "$work/game.log"))"
cmp -s "$work/before.ini" "$config/pelmora.ini" ||
  fail "the profile changed while another process held its lock: $(od -c "$config/pelmora.ini")"
leftovers=$(find "$config" -mindepth 1 ! -name pelmora.ini ! -name .pelmora.ini.lock -printf '%f ')
[ -z "$leftovers" ] || fail "files left beside the profile: $leftovers"
echo "locked_profile: window $window appeared${wm:+ under $wm} and played with the lock held;" \
  "the file is unchanged"
