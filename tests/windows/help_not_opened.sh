#!/usr/bin/env bash
# Help in pelmora.exe under Wine when the help document is there but no browser shows it: the
# game reports it in a message box over the main window (what failed and where the document
# is), both when Windows finds no program to open it with and when the program it starts
# gives up at once with a failure code. The document type's program is set for the test in
# the prefix's registry, and taken away again.
source "$(dirname "$0")/../windows/session.sh"

classes='HKLM\Software\Classes'
reg() { "$wine_run" --prefix "$WINE_PREFIX" reg "$@" >/dev/null 2>&1; }
forget_types() {
  reg delete "$classes\\.html" /f || true
  reg delete "$classes\\pelmora.test.html" /f || true
}
cleanup_more() {
  forget_types
  WINEPREFIX=$WINE_PREFIX wineserver -k 2>/dev/null
}
# opened_by COMMAND: .html documents open with COMMAND.
opened_by() {
  reg add "$classes\\.html" /ve /d pelmora.test.html /f || fail "cannot set the .html type"
  reg add "$classes\\pelmora.test.html\\shell\\open\\command" /ve /d "$1" /f ||
    fail "cannot set the .html type's command"
}

# report_closed: Return pressed on the report; true once it has closed. A key that reaches the
# report before Wine has given it the keyboard is lost, so it is pressed again while the report
# stays. A report that comes after the started program has ended can be left inactive by Wine,
# the X focus on it notwithstanding (seen with no window manager and under openbox alike), and
# then no key reaches it: after two presses ($presses, set to 0 for each report) it is clicked
# beside its text, as a player would click it, and Return pressed again.
report_closed() {
  xdotool windowfocus --sync "$report" 2>/dev/null || true
  if ((++presses > 2)); then
    local x y height
    read -r x y height < <(xdotool getwindowgeometry --shell "$report" |
      awk -F= '$1 == "X" { x = $2 } $1 == "Y" { y = $2 } $1 == "HEIGHT" { h = $2 }
        END { print x, y, h }')
    xdotool mousemove "$((x + 6))" "$((y + height / 2))" click 1
    sleep 0.3
  fi
  xdotool key Return
  sleep 0.5
  no_window_named 'ペルモラ'
}

rm -f "$windows_profile"
# check WHAT COMMAND
check() {
  opened_by "$2"
  start_windows
  await_window 'ペルモラ - (6x6) 0手'
  local main=$found
  xdotool windowfocus --sync "$main" 2>/dev/null || true
  xdotool key alt+h
  sleep 0.5
  xdotool key h
  # The report is titled with the program's name; the main window's caption is longer.
  wait_for "$1: a report that the help document did not open" window_named 'ペルモラ'
  report=$found
  presses=0
  wait_for "$1: the report to close on Return" report_closed
  xdotool windowfocus --sync "$main" 2>/dev/null || true
  xdotool key alt+g
  sleep 0.5
  xdotool key x
  await_no_window 'ペルモラ - (6x6) 0手'
  stop_program
  echo "$test_name: $1: reported"
}
check "no program to open it" 'Z:\no\such\browser.exe "%1"'
check "a program that gives up" 'cmd.exe /c exit 3'
forget_types
