#!/usr/bin/env bash
# Every dialog of the real program and its help viewer opened and worked by the keyboard alone,
# with the pointer away from every window and no click, on X11 without a window manager (the
# program hands the focus over itself) or under openbox: the main window takes the keys from
# the start, each dialog takes them when it opens (typing, Tab, Enter, Esc, a mnemonic letter)
# and gives them back to the main window when it closes. The record dialog needs a won game,
# played with the mouse on the main window; the keys then work it as well. Ends with Game ->
# Exit by the keyboard, status 0. Usage: keyboard_only.sh PATH-TO-PELMORA openbox|none
set -euo pipefail
export LC_ALL=C.UTF-8
program=${1:?usage: keyboard_only.sh PATH-TO-PELMORA openbox|none}
wm=${2:?usage: keyboard_only.sh PATH-TO-PELMORA openbox|none}
me="keyboard_only ($wm)"
# shellcheck source=../harness.sh
. "$(dirname "${BASH_SOURCE[0]}")/../harness.sh"
[ -x "$program" ] || fail "no program at $program"

export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
profile="$XDG_CONFIG_HOME/pelmora.ini"
printf '[Pelmora]\nWidth=3\nHeight=1\n[3x1]\nTime0=5\nName0=Old\n' >"$profile"

start_x11 "$wm"
# Keys go where the X server's focus is; with no window manager and no focus set that is the
# window under the pointer, so the pointer stays on the bare screen, under no window.
away() { xdotool mousemove 1020 760; }
away
QT_QPA_PLATFORM=xcb "$program" >"$work/pelmora.log" 2>&1 &
pelmora=$!
pids+=("$pelmora")
wait_for "the main window" window_named 'ペルモラ - (3x1) 0手'
main=$found
sleep 0.5

no_window_named() { ! window_named "$1"; }
caption_is() { [ "$(xdotool getwindowname "$main" 2>/dev/null)" = "$1" ]; }
# keys WHAT KEY...: presses the keys one by one, a moment apart (a menu opens in between).
keys() {
  local key
  for key in "${@:2}"; do
    xdotool key "$key"
    sleep 0.4
  done
}
opens() {
  wait_for "$1 to open from the keyboard (the window below had no keys?)" window_named "$1"
  sleep 0.3
}
closes() { wait_for "$1 to close from the keyboard (it had no keys?)" no_window_named "$1"; }

# The board-size dialog: the focus starts on OK; Tab, Tab reaches the width, whose text is
# selected, so typing replaces it; Tab to the height; Enter is OK.
keys "Game -> Board size" alt+g c
opens 盤面の変更
keys "Tab Tab 6 Tab 3 Enter" Tab Tab 6 Tab 3 Return
closes 盤面の変更
wait_for "the 6 x 3 board that the dialog asked for" caption_is 'ペルモラ - (6x3) 0手'
keys "Game -> Board size" alt+g c
opens 盤面の変更
keys "Esc" Escape
closes 盤面の変更
caption_is 'ペルモラ - (6x3) 0手' || fail "Esc changed the board"

keys "Help -> About" alt+h a
opens ペルモラについて
keys "Enter" Return
closes ペルモラについて

keys "Game -> High scores" alt+g h
opens 'ハイスコア (6x3)'
keys "Esc" Escape
closes 'ハイスコア (6x3)'

keys "Help -> How to play" alt+h h
opens 'ペルモラの遊び方 / How to play Pelmora'
keys "Esc" Escape
closes 'ペルモラの遊び方 / How to play Pelmora'

# The 3 x 1 list: the focus is on OK, a button, so C alone is its Clear (クリア(&C)).
keys "Game -> 3 x 3" alt+g 3
wait_for "the 3 x 3 board" caption_is 'ペルモラ - (3x3) 0手'
printf '[Pelmora]\nWidth=3\nHeight=1\n[3x1]\nTime0=5\nName0=Old\n' >"$profile"
keys "Game -> Board size" alt+g c
opens 盤面の変更
keys "Tab Tab 3 Tab 1 Enter" Tab Tab 3 Tab 1 Return
closes 盤面の変更
wait_for "the 3 x 1 board" caption_is 'ペルモラ - (3x1) 0手'
keys "Game -> High scores" alt+g h
opens 'ハイスコア (3x1)'
keys "C" c
closes 'ハイスコア (3x1)'
! grep -q '^\[3x1\]' "$profile" || fail "C left the 3 x 1 table in the profile: $(cat "$profile")"

# A won 3 x 1 game (two presses on the main window) brings the record dialog, whose name field
# has the focus: typed into, then Enter; the list follows and Esc closes it.
eval "$(xdotool getwindowgeometry --shell "$main" | grep -E '^(WIDTH|HEIGHT)=')"
cell=$(((WIDTH - 2) / 3))
press_cell() {
  xdotool mousemove --window "$main" $(((WIDTH - 3 * cell + 1) / 2 + $1 * cell + cell / 2)) \
    $((30 + (HEIGHT - 30 - cell + 1) / 2 + cell / 2)) click 1
  sleep 0.3
}
if [ "$cell" -le 60 ] || [ "$cell" -gt $((HEIGHT - 62)) ]; then
  fail "no cells to press in a ${WIDTH}x$HEIGHT window"
fi
press_cell 0
press_cell 1
away
opens 記録更新
xdotool type --delay 100 Keys
keys "Enter" Return
closes 記録更新
opens 'ハイスコア (3x1)'
keys "Esc" Escape
closes 'ハイスコア (3x1)'
grep -qx 'Name0=Keys' "$profile" || fail "the typed name is not in the profile: $(cat "$profile")"

keys "Game -> Exit" alt+g x
ended() { ! kill -0 "$pelmora" 2>/dev/null; }
wait_for "the program to end after Game -> Exit" ended
status=0
wait "$pelmora" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "$me: every dialog and the help viewer worked by keys alone; exit status 0"
