#!/usr/bin/env bash
# The mnemonic rule of the dialog manager, the same in pelmora.exe under Wine (the real one) and
# in the Linux program: in the high-score list opened from the menu the focus is on OK, a
# button, so a letter that is no mnemonic does nothing and C alone presses クリア(&C): the list
# closes and the size's table is gone from the profile, another size's table stays.
source "$(dirname "$0")/../windows/session.sh"

# check_program windows|linux PROFILE
check_program() {
  local kind=$1 profile=$2
  printf '[Pelmora]\nWidth=3\nHeight=1\n[3x1]\nTime0=5\nName0=Old\n[6x6]\nTime0=9\nName0=Kept\n' \
    >"$profile"
  "start_$kind"
  await_window 'ペルモラ - (3x1) 0手'
  local main=$found
  xdotool windowfocus --sync "$main" 2>/dev/null || true
  xdotool key alt+g
  sleep 0.5
  xdotool key h
  await_window 'ハイスコア (3x1)'
  xdotool windowfocus --sync "$found" 2>/dev/null || true
  sleep 0.5
  xdotool key z
  sleep 1
  window_named 'ハイスコア (3x1)' || fail "$kind: Z, no mnemonic, closed the list"
  xdotool key c
  await_no_window 'ハイスコア (3x1)'
  ! grep -q '^\[3x1\]' "$profile" || fail "$kind: C left the 3 x 1 table:"$'\n'"$(cat "$profile")"
  grep -q '^Name0=Kept' "$profile" || fail "$kind: C took the 6 x 6 table as well"
  # Ended from its menu: a killed Wine launcher would leave the Windows program running.
  xdotool windowfocus --sync "$main" 2>/dev/null || true
  xdotool key alt+g
  sleep 0.5
  xdotool key x
  await_no_window 'ペルモラ - (3x1) 0手'
  stop_program
  echo "$test_name: $kind: Z did nothing, C alone pressed Clear"
}

check_program windows "$windows_profile"
check_program linux "$linux_profile"
