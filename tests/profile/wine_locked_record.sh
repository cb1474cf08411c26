#!/usr/bin/env bash
# The real pelmora.exe under Wine enters a won game into a full list of ten while a Linux
# process keeps the profile's lock (a record lock on byte 0, which Wine's LockFileEx meets,
# alone or with a flock): the list opens within 2.5 s of Enter, the window answers
# _NET_WM_PING throughout within 2 s, and the table stays wholly as it was. With RELEASE
# (seconds) the lock goes that long after Enter: the table is then wholly as before or wholly
# as after. Needs WINDOWS_PROGRAM, LINUX_PROGRAM, WINE_PREFIX, HOLD_LOCK, PING_PROBE and
# LOCK_MODE.
source "$(dirname "$0")/../windows/session.sh"
: "${HOLD_LOCK:?}" "${PING_PROBE:?}" "${LOCK_MODE:?}"
now_ms() { echo $(($(date +%s%N) / 1000000)); }

{
  printf '[Pelmora]\nWidth=3\nHeight=1\n[3x1]\n'
  for n in $(seq 0 9); do printf 'Time%d=%d\nName%d=P%d\n' "$n" $((n + 2)) "$n" "$n"; done
} >"$windows_profile"
cp "$windows_profile" "$work/before.ini"
{
  printf '[Pelmora]\nWidth=3\nHeight=1\n[3x1]\nTime0=1\nName0=Neu\n'
  for n in $(seq 1 9); do printf 'Time%d=%d\nName%d=P%d\n' "$n" $((n + 1)) "$n" $((n - 1)); done
} >"$work/after.ini"
"$HOLD_LOCK" "$(dirname "$windows_profile")/.pelmora.ini.lock" "$LOCK_MODE" "$work/held" &
holder=$!
pids+=("$holder")
wait_for "the lock to be taken" test -e "$work/held"

start_windows
await_window 'ペルモラ - (3x1) 0手'
main=$found
wait_for "the client area" client_top "$main" >/dev/null
top=$(client_top "$main")
layout 640 400 3 1
"$PING_PROBE" "$main" 15 >"$work/ping.out" 2>"$work/ping.log" &
probe=$!
pids+=("$probe")

press "$main" "$top" 0 0
sleep 0.3
press "$main" "$top" 1 0
await_window '記録更新'
xdotool windowfocus --sync "$found" 2>/dev/null || true
xdotool type --delay 100 Neu
entered=$(now_ms)
xdotool key Return
if [ -n "${RELEASE:-}" ]; then
  (sleep "$RELEASE" && kill "$holder") &
  pids+=($!)
fi
await_window 'ハイスコア (3x1)'
opened=$(($(now_ms) - entered))
[ "$opened" -lt 2500 ] || fail "the list took $opened ms to open after Enter"
xdotool windowfocus --sync "$found" 2>/dev/null || true
xdotool key Return
await_no_window 'ハイスコア (3x1)'

wait "$probe" || fail "the ping probe failed"
read -r _ longest _ _ answered _ sent <"$work/ping.out" || fail "no ping figures"
[ "$answered" -gt 0 ] || fail "no ping was answered ($answered of $sent)"
[ "$longest" -lt 2000 ] || fail "a ping waited $longest ms for its answer"

xdotool windowfocus --sync "$main" 2>/dev/null || true
xdotool key alt+g
sleep 0.5
xdotool key x
gone() { ! kill -0 "$program_pid" 2>/dev/null; }
wait_for "the program to end after Exit" gone
if cmp -s "$windows_profile" "$work/before.ini"; then
  state=before
elif [ -n "${RELEASE:-}" ] && cmp -s "$windows_profile" "$work/after.ini"; then
  state=after
else
  fail "the table is neither as before nor as after:"$'\n'"$(cat "$windows_profile")"
fi
echo "$test_name ($LOCK_MODE${RELEASE:+, released after $RELEASE s}): the list opened" \
  "$opened ms after Enter; the longest ping waited $longest ms ($answered of $sent" \
  "answered); the table is as $state"
