#!/usr/bin/env bash
# One pelmora.ini for both programs: the file the real pelmora.exe writes under Wine is read by
# the Linux program, and the file the Linux program writes is read by pelmora.exe; each keeps
# what the other wrote (a Japanese name in UTF-8 and a comment) byte for byte.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"

kept=$'; written by hand\n[3x1]\nTime0=4\nName0=山田'

# menu_size WINDOW KEY CAPTION: the Game menu's size item with that mnemonic, then the caption.
menu_size() {
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  xdotool key alt+g
  sleep 0.5
  xdotool key "$2"
  local id=$1 want=$3
  caption_is() { [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$want" ]; }
  wait_for "the caption \"$want\"" caption_is
}
# exit_program WINDOW: Exit from the Game menu, and the program gone with exit code 0.
exit_program() {
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  xdotool key alt+g
  sleep 0.5
  xdotool key x
  gone() { ! kill -0 "$program_pid" 2>/dev/null; }
  wait_for "the program to end after Exit" gone
  local status=0
  wait "$program_pid" || status=$?
  [ "$status" -eq 0 ] || fail "the program ended with exit code $status"
}
# holds FILE: the size lines in place and the hand-written lines kept.
holds() {
  grep -qx "Width=$2" "$1" && grep -qx "Height=$3" "$1" ||
    fail "$1 does not hold $2 x $3:"$'\n'"$(cat "$1")"
  [ "$(tail -n 4 "$1")" = "$kept" ] || fail "the hand-written lines were not kept:"$'\n'"$(cat "$1")"
}

# ---- Written on Windows, read on Linux -------------------------------------------------------

printf '[Pelmora]\nWidth=6\nHeight=6\n%s\n' "$kept" >"$windows_profile"
start_windows
await_window 'ペルモラ - (6x6) 0手'
menu_size "$found" 9 'ペルモラ - (9x9) 0手'
exit_program "$found"
holds "$windows_profile" 9 9

cp "$windows_profile" "$linux_profile"
start_linux
await_window 'ペルモラ - (9x9) 0手'
echo "$test_name: the Linux program starts with the size that pelmora.exe stored"

# ---- Written on Linux, read on Windows -------------------------------------------------------

menu_size "$found" 1 'ペルモラ - (12x12) 0手'
exit_program "$found"
holds "$linux_profile" 12 12

cp "$linux_profile" "$windows_profile"
start_windows
await_window 'ペルモラ - (12x12) 0手'
exit_program "$found"
holds "$windows_profile" 12 12
echo "$test_name: pelmora.exe starts with the size that the Linux program stored"
