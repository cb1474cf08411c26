#!/usr/bin/env bash
# The help viewer of the real program in a real X server, with a window manager or without one:
# opened from the Help menu over the main window, closed by Esc, opened again and closed by
# Ctrl+W. Usage: help_viewer.sh PATH-TO-PELMORA [openbox|none]
# Ends with status 77 (skipped) when the window manager asked for is not installed.
set -euo pipefail
# The program and xdotool both in a UTF-8 locale: without one, Qt writes the window's old-style
# title as raw bytes, which xdotool's caption search (an extended regular expression) misses.
export LC_ALL=C.UTF-8

program=${1:?usage: help_viewer.sh PATH-TO-PELMORA [openbox|none]}
wm=${2:-none}
limit=20 # seconds for each wait
me="help_viewer ($wm)"
wait_seconds=$limit
# shellcheck source=../harness.sh
. "$(dirname "${BASH_SOURCE[0]}")/../harness.sh"
[ -x "$program" ] || fail "no program at $program"
for tool in Xvfb xdotool xprop timeout; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done
if [ "$wm" != none ] && ! command -v "$wm" >/dev/null; then
  echo "help_viewer: $wm is not installed: skipped"
  exit 77
fi

# As in a session, the window manager runs before the game starts.
start_x11 1024x768 "$wm"
mkdir -m 700 "$work/runtime" "$work/config"
export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config"

QT_QPA_PLATFORM=xcb "$program" >"$work/game.log" 2>&1 &
pids+=($!)

# The first visible window whose title matches, waiting at most the given seconds. A search
# is repeated rather than left to wait: a window manager's own windows may come and go while
# xdotool looks, which ends that search.
find_window() {
  local i id limit_here=${2:-$limit}
  for ((i = 0; i < limit_here * 5; i++)); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.2
  done
  return 1
}
# The centre of a window as the X server has it, "x y".
centre() {
  local g
  g=$(xdotool getwindowgeometry --shell "$1")
  eval "$(grep -E '^(X|Y|WIDTH|HEIGHT)=' <<<"$g")"
  echo "$((X + WIDTH / 2)) $((Y + HEIGHT / 2))"
}
gone() {
  local i
  for ((i = 0; i < limit * 10; i++)); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

main=$(find_window '^ペルモラ - \([0-9]+x[0-9]+\) 0手$') || true
# What the X server knows of the program's windows, for a failure message.
window_states() {
  local w
  for w in $(xdotool search --name "ペルモラ" 2>/dev/null); do
    xwininfo -id "$w" | grep -E "Map State|geometry" || true
    xprop -id "$w" WM_STATE _NET_WM_STATE || true
  done
}
[ -n "$main" ] || fail "no main window within ${limit}s: $(cat "$work/game.log") $(window_states)"
title='How to play Pelmora'
for key in Escape ctrl+w; do
  viewer=
  # ヘルプ(&H), then ペルモラの遊び方(&H); once more if the keys came before the menu was up.
  for _ in 1 2 3; do
    xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"
    xdotool key --delay 200 alt+h h
    viewer=$(find_window "$title" 5) && break
    xdotool key Escape
  done
  [ -n "$viewer" ] || fail "no help viewer titled '$title' from the Help menu"
  read -r mx my <<<"$(centre "$main")"
  read -r vx vy <<<"$(centre "$viewer")"
  # Over the main window: the two centres meet, up to the frames' difference.
  dx=$((vx - mx)) dy=$((vy - my))
  [ "${dx#-}" -le 40 ] && [ "${dy#-}" -le 40 ] ||
    fail "the viewer's centre ($vx, $vy) is not over the main window's ($mx, $my)"
  xdotool windowactivate --sync "$viewer" 2>/dev/null || xdotool windowfocus --sync "$viewer"
  xdotool key "$key"
  gone "$title" || fail "$key did not close the help viewer"
  echo "help_viewer ($wm): opened over the main window (centres $vx,$vy and $mx,$my), closed by $key"
done
