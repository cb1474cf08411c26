#!/usr/bin/env bash
# pelmora.exe under Wine in a locale that is not Japanese (C.UTF-8), in a prefix of its own
# without the font settings of the other Wine tests, with only the system's Japanese fonts
# (VL Gothic), which Wine finds through fontconfig: the dialogs' Japanese text is drawn, not
# empty boxes, and the menus, which the program draws itself when the menu font has no
# Japanese, answer their mnemonics (Game -> Board size, Game -> Exit).
# Usage: japanese_any_locale.sh PELMORA.EXE PREFIX [SHOT.png]
set -euo pipefail
export LC_ALL=C.UTF-8 LANG=C.UTF-8
program=${1:?usage: japanese_any_locale.sh PELMORA.EXE PREFIX [SHOT.png]}
prefix=${2:?usage: japanese_any_locale.sh PELMORA.EXE PREFIX [SHOT.png]}
keep=${3:-}
me=japanese_any_locale
wait_seconds=120 # Wine can take over a minute to make a prefix beside the rest of the suite
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# shellcheck source=../harness.sh
. "$root/tests/harness.sh"
cleanup_more() { WINEPREFIX=$prefix wineserver -k 2>/dev/null; }
[ -f "$program" ] || fail "no Windows program at $program"

start_x11 none
profile="$prefix/drive_c/users/$(id -un)/AppData/Roaming/pelmora.ini"
"$root/cmake/wine-run" --prefix "$prefix" cmd /c exit >/dev/null 2>&1 || true
mkdir -p "$(dirname "$profile")"
printf '[Pelmora]\nWidth=6\nHeight=6\n' >"$profile"
"$root/cmake/wine-run" --prefix "$prefix" "$program" >"$work/windows.log" 2>&1 &
pids+=($!)
wait_for "the main window" window_named 'ペルモラ - (6x6) 0手'
main=$found
xdotool windowfocus --sync "$main" 2>/dev/null || true
xdotool key alt+g
sleep 0.5
xdotool key c
wait_for "the board-size dialog" window_named '盤面の変更'
dialog=$found
sleep 1
import -window "$dialog" "$work/dialog.png" || fail "no screenshot of the dialog"
[ -z "$keep" ] || cp "$work/dialog.png" "$keep"
# Empty boxes all look alike: their columns of dark pixels come in two kinds (a box's sides, and
# its top and bottom). Drawn text has many. Counted in the lowest line of text, the note
# "※ 少なくとも一方は３の倍数にしてください。", inside the dialog's border.
distinct_columns() {
  local w h
  read -r w h < <(identify -format '%w %h\n' "$1")
  convert "$1" -crop "$((w - 8))x$((h - 8))+4+4" +repage -colorspace Gray -threshold 50% txt:- |
    awk -F'[,: ]+' '/^[0-9]/ && /#000000|black/ {
        dark[$1, $2] = 1; if ($2 > maxy) maxy = $2; if ($1 > maxx) maxx = $1 }
      END {
        for (top = maxy; top > 0; top--) {
          any = 0
          for (x = 0; x <= maxx; x++) if (dark[x, top - 1]) { any = 1; break }
          if (!any) break
        }
        for (x = 0; x <= maxx; x++) {
          p = ""
          for (y = top; y <= maxy; y++) p = p (dark[x, y] ? "1" : "0")
          if (index(p, "1")) seen[p] = 1
        }
        n = 0; for (p in seen) n++; print n }'
}
kinds=$(distinct_columns "$work/dialog.png")
[ "$kinds" -ge 12 ] ||
  fail "the dialog's Japanese note is drawn as boxes: $kinds kinds of pixel column in its line"
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
xdotool key Escape
wait_for "the dialog to close" eval '! window_named 盤面の変更'
xdotool windowfocus --sync "$main" 2>/dev/null || true
xdotool key alt+g
sleep 0.5
xdotool key x
wait_for "the program to end" eval '! window_named "ペルモラ - (6x6) 0手"'
echo "$me: the note's line has $kinds kinds of pixel column: drawn text, not boxes"
