#!/usr/bin/env bash
# Sourced by the tests of the real pelmora.exe under Wine: a private X server (no window
# manager), the private Wine prefix, both programs started on a frozen clock so that their
# first boards come from the same seed, windows found by their captions, client areas read as
# pixels and cells pressed through xdotool. Every wait is bounded; a failure says what did not
# happen. Needs WINDOWS_PROGRAM, LINUX_PROGRAM and WINE_PREFIX in the environment, and takes
# WINDOW_MANAGER (none or openbox).
set -euo pipefail
# xdotool reads its UTF-8 arguments (captions, a Japanese name to type) in the locale.
export LC_ALL=C.UTF-8

: "${WINDOWS_PROGRAM:?the cross-built pelmora.exe}"
: "${LINUX_PROGRAM:?the Linux pelmora}"
: "${WINE_PREFIX:?a Wine prefix folder for these tests}"
test_name=$(basename "$0" .sh)
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
wine_run=$root/cmake/wine-run
# The clock both programs see: the seed is the low 16 bits of its seconds.
frozen_clock=${FROZEN_CLOCK:-2026-01-02 03:04:05}
limit=120 # seconds for each wait: Wine can take over a minute to start beside the rest of the suite
olive='#808000' # the window class's background

me=$test_name
wait_seconds=$limit
# shellcheck source=../harness.sh
. "$root/tests/harness.sh"
cleanup_more() { WINEPREFIX=$WINE_PREFIX wineserver -k 2>/dev/null || true; }

for tool in Xvfb xdotool xprop import convert compare flock; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done
[ -f "$WINDOWS_PROGRAM" ] || fail "no Windows program at $WINDOWS_PROGRAM"
[ -x "$LINUX_PROGRAM" ] || fail "no Linux program at $LINUX_PROGRAM"

# poll COMMAND...: as wait_for, but a timeout is no failure (the caller reports what it found).
poll() {
  local i
  for ((i = 0; i < limit * 5; i++)); do
    if "$@"; then return 0; fi
    sleep 0.2
  done
  return 1
}

# ---- The X server and the two programs ------------------------------------------------------

# WINDOW_MANAGER=openbox puts the windows under a window manager, as on a desktop; without
# one the programs' windows are bare.
start_x11 1024x768 "${WINDOW_MANAGER:-none}"

# Where the Windows program keeps its profile: %APPDATA%\pelmora.ini inside the prefix. The
# prefix is made on first use by wine-run.
"$wine_run" --prefix "$WINE_PREFIX" cmd /c exit >/dev/null 2>&1 || true
# Wine has neither Windows' Japanese interface font nor a fallback for its menu font: both are
# pointed at VL Gothic, so that the dialogs and menus of a failed test's screenshots read.
if [ ! -e "$WINE_PREFIX/.pelmora-fonts" ]; then
  (
    flock 9
    "$wine_run" --prefix "$WINE_PREFIX" reg add 'HKCU\Software\Wine\Fonts\Replacements' \
      /v 'Yu Gothic UI' /t REG_SZ /d 'VL Gothic' /f >/dev/null 2>&1 || true
    "$wine_run" --prefix "$WINE_PREFIX" reg add \
      'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v Tahoma \
      /t REG_MULTI_SZ /d 'VL-Gothic-Regular.ttf,VL Gothic' /f >/dev/null 2>&1 || true
    touch "$WINE_PREFIX/.pelmora-fonts"
  ) 9>"$WINE_PREFIX.fonts.lock"
fi
windows_profile="$WINE_PREFIX/drive_c/users/$(id -un)/AppData/Roaming/pelmora.ini"
mkdir -p "$(dirname "$windows_profile")"
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# shellcheck disable=SC2034 # for the tests that source this
linux_profile="$XDG_CONFIG_HOME/pelmora.ini"

# The Wine server runs on the frozen clock too: it is started anew by the first program.
use_frozen_clock "$frozen_clock"
frozen() {
  WINEPREFIX=$WINE_PREFIX wineserver -k 2>/dev/null || true
  "${clock[@]}" "$@"
}

# start_windows / start_linux: the program on the frozen clock; its pid is left in $program_pid.
program_pid=
start_windows() {
  frozen "$wine_run" --prefix "$WINE_PREFIX" "$WINDOWS_PROGRAM" >>"$work/windows.log" 2>&1 &
  program_pid=$!
  pids+=("$program_pid")
}
start_linux() {
  QT_QPA_PLATFORM=xcb frozen "$LINUX_PROGRAM" >>"$work/linux.log" 2>&1 &
  program_pid=$!
  pids+=("$program_pid")
}

# stop_program: ends the program started last and waits for it (and Wine's server) to go.
stop_program() {
  kill "$program_pid" 2>/dev/null || true
  wait "$program_pid" 2>/dev/null || true
  WINEPREFIX=$WINE_PREFIX wineserver -w 2>/dev/null || true
}

# ---- Windows ---------------------------------------------------------------------------------

no_window_named() { ! window_named "$1"; }
await_no_window() { wait_for "the window \"$1\" to close" no_window_named "$1"; }

# ---- Pixels ----------------------------------------------------------------------------------

# client_shot WINDOW OUT.png: the window's client area. Without a window manager the X window
# is the menu bar above the client area; the client area starts at the first row whose first
# pixel is the background (the board always leaves a margin of it).
client_shot() {
  import -window "$1" "$work/shot.png" 2>/dev/null || return 1
  local top
  top=$(convert "$work/shot.png" -crop 1x+0+0 +repage -depth 8 txt:- |
    awk -v c="$olive" '!done && index($0, c) { split($1, p, /[,:]/); print p[2]; done = 1 }')
  [ -n "$top" ] || return 1
  convert "$work/shot.png" -crop "x+0+$top" +repage "$2"
}

size_of() { identify -format '%wx%h' "$1"; }
# settled_shot WINDOW OUT.png: the client area once two shots a moment apart are the same, so
# a paint in progress is never taken for the picture.
settled_shot() {
  client_shot "$1" "$work/settling.png" || return 1
  sleep 0.3
  client_shot "$1" "$2" || return 1
  [ "$(differing "$work/settling.png" "$2")" = 0 ]
}
# differing A.png B.png: the number of pixels that differ.
differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }
# changed_box A.png B.png: the bounding box of the pixels that differ, as WxH+X+Y.
changed_box() {
  compare "$1" "$2" -compose src -highlight-color white -lowlight-color black "$work/diff.png" \
    2>/dev/null || true
  convert "$work/diff.png" -format '%@' info:
}

# ---- The board -------------------------------------------------------------------------------

# layout CLIENT_W CLIENT_H COLS ROWS: the board view's layout rule, into $cell, $origin_x and
# $origin_y.
layout() {
  local a=$((($1 - 2) / $3)) b=$((($2 - 2) / $4))
  cell=$((a < b ? a : b))
  ((cell < 3)) && cell=3
  origin_x=$((($1 - $3 * cell + 1) / 2))
  origin_y=$((($2 - $4 * cell + 1) / 2))
}

# press WINDOW CLIENT_TOP COL ROW: a left click in the middle of that cell.
press() {
  xdotool mousemove --window "$1" $((origin_x + $3 * cell + cell / 2)) \
    $(($2 + origin_y + $4 * cell + cell / 2)) click 1
}

# client_top WINDOW: the client area's first row in the window (see client_shot).
client_top() {
  import -window "$1" "$work/top.png" 2>/dev/null
  convert "$work/top.png" -crop 1x+0+0 +repage -depth 8 txt:- |
    awk -v c="$olive" '!done && index($0, c) { split($1, p, /[,:]/); print p[2]; done = 1 }'
}

# pixel IMAGE X Y: the colour there as #RRGGBB.
pixel() { convert "$1" -depth 8 -format "%[hex:p{$2,$3}]" info: | sed 's/^/#/'; }
