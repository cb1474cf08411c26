#!/usr/bin/env bash
# The real pelmora.exe under Wine takes a board size in its board-size dialog, opened from the
# menu with the keyboard: 12 x 7 starts a new game of that size and is stored; 4 x 5 is refused
# with the dialog left open, the focus where it was and nothing changed, so that a correction
# to 3 x 5 is taken; Esc closes the dialog without a change.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"

printf '[Pelmora]\nWidth=6\nHeight=6\n' >"$windows_profile"

start_windows
await_window 'ペルモラ - (6x6) 0手'
main=$found
caption_is() { [ "$(xdotool getwindowname "$main" 2>/dev/null)" = "$1" ]; }

# open_dialog: Game menu (Alt+G), then "盤面の変更(&C)..."; the focus is on OK.
open_dialog() {
  xdotool windowfocus --sync "$main" 2>/dev/null || true
  xdotool key alt+g
  sleep 0.5
  xdotool key c
  await_window '盤面の変更'
  dialog=$found
  xdotool windowfocus --sync "$dialog" 2>/dev/null || true
}
# enter_size W H: Tab twice reaches the width field with its text selected, once more the
# height field; Enter in a field presses the default button, OK.
enter_size() {
  xdotool key Tab Tab
  xdotool type --delay 50 "$1"
  xdotool key Tab
  xdotool type --delay 50 "$2"
  xdotool key Return
}

open_dialog
enter_size 12 7
await_no_window '盤面の変更'
wait_for "the 12 x 7 game's caption" caption_is 'ペルモラ - (12x7) 0手'
grep -qx 'Width=12' "$windows_profile" && grep -qx 'Height=7' "$windows_profile" ||
  fail "12 x 7 was not stored:"$'\n'"$(cat "$windows_profile")"
before=$(cat "$windows_profile")

open_dialog
enter_size 4 5
sleep 1
window_named '盤面の変更' || fail "the dialog closed on the refused size 4 x 5"
caption_is 'ペルモラ - (12x7) 0手' || fail "4 x 5 changed the game: $(xdotool getwindowname "$main")"
[ "$(cat "$windows_profile")" = "$before" ] || fail "4 x 5 changed the profile"

# The focus stayed in the height field: Shift+Tab selects the width, and 3 x 5 is taken.
xdotool key shift+Tab
xdotool type --delay 50 3
xdotool key Return
await_no_window '盤面の変更'
wait_for "the corrected 3 x 5 game's caption" caption_is 'ペルモラ - (3x5) 0手'

open_dialog
xdotool key Escape
await_no_window '盤面の変更'
caption_is 'ペルモラ - (3x5) 0手' || fail "Esc changed the game"
echo "$test_name: 12 x 7 was accepted and stored; 4 x 5 was refused with the dialog left open" \
  "for a correction to 3 x 5"
