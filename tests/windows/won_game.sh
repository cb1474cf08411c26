#!/usr/bin/env bash
# The real pelmora.exe under Wine plays a won 3 x 1 game through both record dialogs: the
# record dialog, which Esc does not close, takes a Japanese name typed on the keyboard; Enter
# enters it and the list of the size follows; the program ends from its menu with exit code 0
# and the profile holds the name in UTF-8.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"

name='山田ペルモラ'
printf '[Pelmora]\nWidth=3\nHeight=1\n' >"$windows_profile"
keyboard_holds "$name"

start_windows
await_window 'ペルモラ - (3x1) 0手'
main=$found
wait_for "the client area" client_top "$main" >/dev/null
top=$(client_top "$main")
layout 640 400 3 1

caption_is() { [ "$(xdotool getwindowname "$main" 2>/dev/null)" = "$1" ]; }
press "$main" "$top" 0 0
sleep 0.3
caption_is 'ペルモラ - (3x1) 0手' || fail "the first press made a move"
press "$main" "$top" 1 0
await_window '記録更新'
record=$found
caption_is 'ペルモラ - (3x1) 1手' || fail "the caption does not show the winning move"

# The record dialog can only be left through OK.
xdotool windowfocus --sync "$record" 2>/dev/null || true
xdotool key Escape
sleep 1
window_named '記録更新' || fail "Esc closed the record dialog"

# Each character of the name has a key of its own (keyboard_holds), so the keys follow each
# other without changes to the map.
xdotool type --delay 100 "$name"
xdotool key Return
await_no_window '記録更新'
await_window 'ハイスコア (3x1)'
list=$found
grep -qx "Name0=$name" "$windows_profile" ||
  fail "the name did not reach the profile as typed:"$'\n'"$(cat "$windows_profile")"

xdotool windowfocus --sync "$list" 2>/dev/null || true
xdotool key Return
await_no_window 'ハイスコア (3x1)'

# ---- Exit from the Game menu (Alt+G, then X) ----------------------------------------------

xdotool windowfocus --sync "$main" 2>/dev/null || true
xdotool key alt+g
sleep 0.5
xdotool key x
gone() { ! kill -0 "$program_pid" 2>/dev/null; }
wait_for "the program to end after Exit" gone
status=0
wait "$program_pid" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with exit code $status"

section=$(awk '/^\[/ { inside = ($0 == "[3x1]"); next } inside' "$windows_profile")
expected=$'Time0=1\nName0='"$name"
[ "$section" = "$expected" ] ||
  fail "the [3x1] section reads:"$'\n'"$section"$'\n'"expected:"$'\n'"$expected"
! grep -q $'\r' "$windows_profile" || fail "the new profile has CRLF line ends, not LF"
echo "$test_name: the record was entered with its Japanese name; exit code 0 after Exit"
