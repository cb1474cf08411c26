#!/usr/bin/env bash
# The dialogs of pelmora.exe under Wine carry the program's icon in their title bar, not the
# system's default: the About and board-size dialogs, opened from the menu, show the icon that
# the main window shows (the _NET_WM_ICON that Wine gives each X window from its icon).
source "$(dirname "$0")/../windows/session.sh"

icon_of() { xprop -id "$1" _NET_WM_ICON 2>/dev/null | md5sum; }
rm -f "$windows_profile"
start_windows
await_window 'ペルモラ - (6x6) 0手'
main=$found
xprop -id "$main" _NET_WM_ICON 2>/dev/null | grep -q 'Icon (32 x 32)' ||
  fail "the main window has no 32 x 32 icon"
program_icon=$(icon_of "$main")
for dialog in 'h a ペルモラについて' 'g c 盤面の変更'; do
  read -r menu item caption <<<"$dialog"
  xdotool windowfocus --sync "$main" 2>/dev/null || true
  xdotool key "alt+$menu"
  sleep 0.5
  xdotool key "$item"
  await_window "$caption"
  sleep 0.5
  [ "$(icon_of "$found")" = "$program_icon" ] ||
    fail "the dialog \"$caption\" does not show the program's icon"
  xdotool windowfocus --sync "$found" 2>/dev/null || true
  xdotool key Escape
  await_no_window "$caption"
done
xdotool windowfocus --sync "$main" 2>/dev/null || true
xdotool key alt+g
sleep 0.5
xdotool key x
await_no_window 'ペルモラ - (6x6) 0手'
stop_program
echo "$test_name: the About and board-size dialogs show the program's icon"
