#!/usr/bin/env bash
# A won game entered into a full list of ten while another process keeps the profile's lock
# (a flock, a record lock on byte 0 as the Windows program's under Wine, or both): the list
# opens within 2.5 s of the name's Enter, the window answers _NET_WM_PING throughout within
# 2 s, and the table stays wholly as it was, with one line on standard error. With
# --release SECONDS the lock goes that long after Enter: the table is then wholly as before or
# wholly as after, never between. Usage:
#   locked_record.sh openbox|none PELMORA HOLD_LOCK PING_PROBE flock|record|both [--release S]
set -euo pipefail
export LC_ALL=C.UTF-8

wm=${1:?usage: locked_record.sh openbox|none PELMORA HOLD_LOCK PING_PROBE MODE [--release S]}
program=${2:?} hold_lock=${3:?} ping_probe=${4:?} mode=${5:?}
release=
[ "${6:-}" = --release ] && release=${7:?}
me="locked_record ($mode${release:+, released after $release s}, $wm)"
export wait_seconds=20
# shellcheck source=../harness.sh
. "$(dirname "${BASH_SOURCE[0]}")/../harness.sh"
no_window_named() { ! window_named "$@"; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }

start_x11 "$wm"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config"
mkdir -p "$HOME" "$XDG_CONFIG_HOME"
profile="$XDG_CONFIG_HOME/pelmora.ini"

# A full table of ten on the 3 x 1 board, counts 2 to 11: a game won in one move enters it at
# rank 1, and every other rank moves down one, the last falling out.
{
  printf '[Pelmora]\nWidth=3\nHeight=1\n[3x1]\n'
  for n in $(seq 0 9); do printf 'Time%d=%d\nName%d=P%d\n' "$n" $((n + 2)) "$n" "$n"; done
} >"$profile"
cp "$profile" "$work/before.ini"
{
  printf '[Pelmora]\nWidth=3\nHeight=1\n[3x1]\nTime0=1\nName0=Neu\n'
  for n in $(seq 1 9); do printf 'Time%d=%d\nName%d=P%d\n' "$n" $((n + 1)) "$n" $((n - 1)); done
} >"$work/after.ini"

"$hold_lock" "$XDG_CONFIG_HOME/.pelmora.ini.lock" "$mode" "$work/held" &
holder=$!
pids+=("$holder")
wait_for "the lock to be taken" test -e "$work/held"

QT_QPA_PLATFORM=xcb "$program" >"$work/pelmora.log" 2>&1 &
pids+=($!)
wait_for "the main window" window_named 'ペルモラ - (3x1) 0手'
main=$found

"$ping_probe" "$main" 12 >"$work/ping.out" 2>"$work/ping.log" &
probe=$!
pids+=("$probe")

# Where the cells are: the window is made wide enough for the cell size to follow from its
# width; the menu bar is between 0 and menu_max pixels high.
menu_max=60
xdotool windowsize --sync "$main" 600 400 2>/dev/null || true
eval "$(xdotool getwindowgeometry --shell "$main")"
cell=$(((WIDTH - 2) / 3))
[ "$cell" -le $((HEIGHT - menu_max - 2)) ] || cell=$((HEIGHT - menu_max - 2))
origin_x=$(((WIDTH - 3 * cell + 1) / 2))
press_y=$((menu_max / 2 + (HEIGHT - menu_max / 2 - cell + 1) / 2 + cell / 2))
for col in 0 1; do
  xdotool mousemove --window "$main" $((origin_x + col * cell + cell / 2)) "$press_y" click 1
  sleep 0.3
done
wait_for "the record dialog \"記録更新\"" window_named '記録更新'
xdotool windowfocus --sync "$found" 2>/dev/null || true
xdotool type --delay 100 Neu
entered=$(now_ms)
xdotool key Return
if [ -n "$release" ]; then
  (sleep "$release" && kill "$holder") &
  pids+=($!)
fi
wait_for "the list \"ハイスコア (3x1)\"" window_named 'ハイスコア (3x1)'
opened=$(($(now_ms) - entered))
[ "$opened" -lt 2500 ] || fail "the list took $opened ms to open after Enter"
list=$found
xdotool windowfocus --sync "$list" 2>/dev/null || true
xdotool key Escape
wait_for "the list to close" no_window_named 'ハイスコア (3x1)'

wait "$probe" || fail "the ping probe failed"
read -r _ longest _ _ answered _ sent <"$work/ping.out" || fail "no ping figures"
[ "$answered" -gt 0 ] || fail "no ping was answered ($answered of $sent)"
[ "$longest" -lt 2000 ] || fail "a ping waited $longest ms for its answer"

xdotool windowfocus --sync "$main" 2>/dev/null || true
xdotool key alt+g
sleep 0.5
xdotool key x
gone() { ! window_named 'ペルモラ - (3x1) 1手'; }
wait_for "the program to end" gone

if cmp -s "$profile" "$work/before.ini"; then
  state=before
elif cmp -s "$profile" "$work/after.ini"; then
  state=after
else
  fail "the table is neither as before nor as after:"$'\n'"$(cat "$profile")"
fi
if [ -z "$release" ]; then
  [ "$state" = before ] || fail "a write got past the lock"
  grep -q '^pelmora: pelmora.ini was not written: another program holds its lock$' \
    "$work/pelmora.log" || fail "no line on standard error for the writes that failed"
fi
leftovers=$(find "$XDG_CONFIG_HOME" -name '*.tmp.*' -printf '%f ')
[ -z "$leftovers" ] || fail "temporary files left: $leftovers"
echo "$me: the list opened $opened ms after Enter; the longest ping waited $longest ms" \
  "($answered of $sent answered); the table is as $state"
