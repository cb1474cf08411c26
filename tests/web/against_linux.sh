#!/usr/bin/env bash
# The web page against the real Linux program, both on the same frozen clock: the Linux
# program runs in Xvfb without a window manager, and what it shows or stores is the reference
# that the page in Chromium must equal.
# Usage: against_linux.sh LINUX-PELMORA SITE-FOLDER first_board N   the N x N first board,
#                                                                    pixel for pixel
#        against_linux.sh LINUX-PELMORA SITE-FOLDER won_game        the profile after a won
#                                                                    3 x 1 game, byte for byte
set -euo pipefail
export LC_ALL=C.UTF-8 TZ=UTC
program=${1:?usage: against_linux.sh LINUX-PELMORA SITE-FOLDER first_board N|won_game}
site=${2:?usage: against_linux.sh LINUX-PELMORA SITE-FOLDER first_board N|won_game}
scenario=${3:?usage: against_linux.sh LINUX-PELMORA SITE-FOLDER first_board N|won_game}
here=$(cd "$(dirname "$0")" && pwd)
me="web $scenario${4:+ $4}"
wait_seconds=60
# shellcheck source=../harness.sh
. "$here/../harness.sh"
for tool in Xvfb xdotool xdpyinfo import convert node; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done
[ -x "$program" ] || fail "no Linux program at $program"
[ -f "$site/pelmora.wasm" ] || fail "no web page in $site"
[ -d "$here/node_modules/puppeteer-core" ] || fail "puppeteer-core is not installed (scripts/deps test)"
program=$(realpath "$program") site=$(realpath "$site")

unset DISPLAY WAYLAND_DISPLAY XDG_SESSION_TYPE
export QT_QPA_PLATFORM=xcb HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
profile=$XDG_CONFIG_HOME/pelmora.ini
start_x11 none
olive='#808000' # the window class's background

# The clock of harness.js (kFrozenClock).
use_frozen_clock "2026-01-02 03:04:05"
start_linux() {
  "${clock[@]}" "$program" >>"$work/linux.log" 2>&1 &
  pids+=($!)
}
# client_top WINDOW: without a window manager the X window is the menu bar over the client
# area, which starts at the first row whose first pixel is the background.
client_top() {
  import -window "$1" "$work/top.png" 2>/dev/null || return 1
  convert "$work/top.png" -crop 1x+0+0 +repage -depth 8 txt:- |
    awk -v c="$olive" '!done && index($0, c) { split($1, p, /[,:]/); print p[2]; done = 1 }'
}
settled_client() {
  local top
  top=$(client_top "$1") && [ -n "$top" ] || return 1
  import -window "$1" "$work/a.png" 2>/dev/null || return 1
  sleep 0.3
  import -window "$1" "$work/b.png" 2>/dev/null || return 1
  [ "$(compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 || true)" = 0 ] || return 1
  convert "$work/b.png" -crop "x+0+$top" +repage "$work/client.png"
}

case $scenario in
first_board)
  n=${4:?the board size}
  printf '[Pelmora]\nWidth=%s\nHeight=%s\n' "$n" "$n" >"$profile"
  start_linux
  await_window "ペルモラ - (${n}x${n}) 0手"
  wait_for "the Linux program's first board" settled_client "$found"
  size=$(identify -format '%wx%h' "$work/client.png")
  convert "$work/client.png" -depth 8 "rgb:$work/linux.rgb"
  node "$here/web_test.js" "$site" first_board "$work/linux.rgb" "$size" "$n" || fail "the boards differ"
  ;;
won_game)
  name='山田ペルモラ'
  printf '[Pelmora]\nWidth=3\nHeight=1\n' >"$profile"
  keyboard_holds "$name"
  start_linux
  await_window 'ペルモラ - (3x1) 0手'
  main=$found
  wait_for "the client area" settled_client "$main"
  top=$(client_top "$main")
  # The 3 x 1 board of 640 x 400 (harness.js's layout): cells of 212 pixels from x = 2.
  for col in 0 1; do
    xdotool mousemove --window "$main" $((2 + col * 212 + 106)) $((top + 200)) click 1
    sleep 0.5
  done
  await_window '記録更新'
  xdotool windowfocus --sync "$found" 2>/dev/null || true
  xdotool type --delay 150 "$name"
  sleep 0.5
  xdotool key Return
  await_window 'ハイスコア (3x1)'
  grep -qx "Name0=$name" "$profile" || fail "the Linux program stored no Name0=$name:"$'\n'"$(cat "$profile")"
  node "$here/web_test.js" "$site" won_game "$profile" "$name" || fail "the stored profiles differ"
  ;;
*) fail "no such scenario: $scenario" ;;
esac
