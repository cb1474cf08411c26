#!/usr/bin/env bash
# The real pelmora.exe under Wine draws what the Linux program draws: on the same frozen clock
# the first 6 x 6 board is equal pixel for pixel to the Linux program's client area of the
# same size, and so is the board after the same move, which repaints only its two cells.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"

caption_first='ペルモラ - (6x6) 0手'
caption_moved='ペルモラ - (6x6) 1手'
printf '[Pelmora]\nWidth=6\nHeight=6\n' >"$linux_profile"
cp "$linux_profile" "$windows_profile"

# shot_equals WINDOW REFERENCE OUT: the window's client area, once it equals the reference.
shot_equals() {
  client_shot "$1" "$3" && [ "$(size_of "$3")" = "$(size_of "$2")" ] &&
    [ "$(differing "$2" "$3")" = 0 ]
}
# settled_change WINDOW REFERENCE OUT: the client area, once it has changed and settled.
settled_change() {
  settled_shot "$1" "$3" && [ "$(differing "$2" "$3")" != 0 ]
}

# ---- The Linux program: the reference pictures ----------------------------------------------

start_linux
await_window "$caption_first"
linux=$found
wait_for "the Linux program's first board" settled_shot "$linux" "$work/linux_first.png"
IFS=x read -r client_w client_h <<<"$(size_of "$work/linux_first.png")"
layout "$client_w" "$client_h" 6 6

# Two neighbours of different colours in the top row make a move.
centre() { pixel "$work/linux_first.png" $((origin_x + $1 * cell + cell / 2)) \
  $((origin_y + cell / 2)); }
col=
for c in 0 1 2 3 4; do
  if [ "$(centre "$c")" != "$(centre $((c + 1)))" ]; then
    col=$c
    break
  fi
done
[ -n "$col" ] || fail "the first board's top row is one colour; pick another clock"
top=$(client_top "$linux")
press "$linux" "$top" "$col" 0
press "$linux" "$top" $((col + 1)) 0
await_window "$caption_moved"
wait_for "the Linux program to repaint the move" \
  settled_change "$linux" "$work/linux_first.png" "$work/linux_moved.png"
stop_program

# ---- The Windows program --------------------------------------------------------------------

start_windows
await_window "$caption_first"
windows=$found
poll shot_equals "$windows" "$work/linux_first.png" "$work/windows_first.png" || true
[ "$(size_of "$work/windows_first.png")" = "$(size_of "$work/linux_first.png")" ] ||
  fail "the client areas differ in size: Windows $(size_of "$work/windows_first.png")," \
    "Linux $(size_of "$work/linux_first.png")"
n=$(differing "$work/linux_first.png" "$work/windows_first.png")
[ "$n" = 0 ] || fail "the first board differs from the Linux program's in $n pixels"
echo "$test_name: the first board equals the Linux program's ($(size_of "$work/linux_first.png"))"

top=$(client_top "$windows")
press "$windows" "$top" "$col" 0
press "$windows" "$top" $((col + 1)) 0
await_window "$caption_moved"
poll shot_equals "$windows" "$work/linux_moved.png" "$work/windows_moved.png" || true
n=$(differing "$work/linux_moved.png" "$work/windows_moved.png")
[ "$n" = 0 ] || fail "after the move the board differs from the Linux program's in $n pixels"

# Nothing outside the two cells changed.
box=$(changed_box "$work/windows_first.png" "$work/windows_moved.png")
expected="$((2 * cell))x${cell}+$((origin_x + col * cell))+${origin_y}"
[ "$box" = "$expected" ] ||
  fail "the move changed the pixels in $box, not just the two cells ($expected)"
echo "$test_name: the move repainted cells $col and $((col + 1)) of the top row alone, as on Linux"
