#!/usr/bin/env bash
# The Windows program under Wine, on an X server of its own: its board view's paint timing
# (bench/windows/paint_timing.exe: the full paint of a 99 x 99 board in a 2000 x 2000 client,
# the paint after one move, a plain fill), the floors under the first two
# (platform/win32/bench/paint_floor.exe: the same paint after a move and the same real GDI calls
# for the board, by the bare API), and the warm start of pelmora.exe until its window is mapped
# next to the Linux program's and Wine's floor (platform/win32/bench/empty_window.exe, a window
# with the game's menu bar and nothing else; empty_console.exe, which ends at once), runs of
# each taking turns, Wine's server kept running between them. Prints "name value" lines, times
# in microseconds, last, then the start's ratios.
# Usage: bench/wine.sh [Windows build dir] [Linux build dir] [start-up runs] [repetitions]
#        (default: build/win, build/bench, 10 runs, 9 repetitions)
set -euo pipefail

win=$(realpath "${1:-build/win}")
linux=${2:-build/bench}
runs=${3:-10}
reps=${4:-9}
here=$(cd "$(dirname "$0")" && pwd)
me=wine
wait_seconds=60 # for any one wait
# shellcheck source=../tests/harness.sh
. "$here/../tests/harness.sh"
timing="$win/bench/windows/paint_timing.exe"
paint_floor="$win/platform/win32/bench/paint_floor.exe"
[ -f "$timing" ] || fail "no $timing (build the Windows program: cmake/windows-x64.cmake)"
[ -f "$paint_floor" ] || fail "no $paint_floor (build the Windows program: cmake/windows-x64.cmake)"
[ -f "$win/pelmora.exe" ] || fail "no $win/pelmora.exe"
[ -x "$linux/pelmora" ] || fail "no $linux/pelmora"
loader=
for candidate in wine64 /usr/lib/wine/wine64; do
  command -v "$candidate" >/dev/null 2>&1 && loader=$(command -v "$candidate") && break
done
[ -n "$loader" ] || fail "wine64 is not installed"
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)

cleanup_more() {
  [ -n "${XEV_PID:-}" ] && kill "$XEV_PID" 2>/dev/null
  for prefix in "$work/paint" "$work/start"; do
    [ -d "$prefix" ] && WINEPREFIX=$prefix "$wineserver" -k 2>/dev/null
  done
  return 0
}
mkdir -p "$work/config"
export XDG_CONFIG_HOME="$work/config"

start_x11 2200x2200 none
export QT_QPA_PLATFORM=xcb

# The paint timing in a prefix of its own (the 99 x 99 game it stores stays there).
"$here/../cmake/wine-run" --prefix "$work/paint" "$timing" "$reps" >"$work/paint.out" ||
  fail "paint_timing failed: $(tail -n 3 "$work/paint.out")"
"$here/../cmake/wine-run" --prefix "$work/paint" "$paint_floor" "$reps" >>"$work/paint.out" ||
  fail "paint_floor failed: $(tail -n 3 "$work/paint.out")"

# Starts, as bench/startup.sh times them: from the start of the process until the X server
# maps its top-level window; the console program's until it has ended. The start prefix is made
# once and its server kept running, so every start is warm.
empty_window="$win/platform/win32/bench/empty_window.exe"
empty_console="$win/platform/win32/bench/empty_console.exe"
for floor in "$empty_window" "$empty_console"; do
  [ -f "$floor" ] || fail "no $floor"
done
"$here/../cmake/wine-run" --prefix "$work/start" cmd /c exit >/dev/null 2>&1 || true
export WINEPREFIX="$work/start" WINEDEBUG=-all WINEARCH=win64
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
"$wineserver" -w # the server of the prefix's first start, ended
"$wineserver" -p
coproc XEV { stdbuf -oL xev -root -event substructure 2>/dev/null; }
now_us() { echo $((${EPOCHREALTIME/./})); }
time_start() {
  local start pid line mapped=
  start=$(now_us)
  "$@" >/dev/null 2>&1 &
  pid=$!
  while read -r -t "$wait_seconds" line <&"${XEV[0]}"; do
    if [[ $line == MapNotify* ]]; then
      mapped=$(now_us)
      break
    fi
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  # Whatever else the start mapped, read before the next start.
  while read -r -t 0.3 line <&"${XEV[0]}"; do :; done
  [ -n "$mapped" ] || return 1
  echo $((mapped - start))
}
time_exit() {
  local start
  start=$(now_us)
  "$@" >/dev/null 2>&1 || return 1
  echo $(($(now_us) - start))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
sleep 1 # xev listening
time_start "$loader" "$win/pelmora.exe" >/dev/null || fail "pelmora.exe showed no window"
time_start "$loader" "$empty_window" >/dev/null || fail "empty_window.exe showed no window"
time_start "$linux/pelmora" >/dev/null || fail "pelmora showed no window"
time_exit "$loader" "$empty_console" >/dev/null || fail "empty_console.exe failed"
: >"$work/windows.times"
: >"$work/empty.times"
: >"$work/linux.times"
: >"$work/console.times"
for ((i = 0; i < runs; i++)); do
  time_start "$loader" "$win/pelmora.exe" >>"$work/windows.times" || fail "pelmora.exe showed no window"
  time_start "$loader" "$empty_window" >>"$work/empty.times" || fail "empty_window.exe showed no window"
  time_start "$linux/pelmora" >>"$work/linux.times" || fail "pelmora showed no window"
  time_exit "$loader" "$empty_console" >>"$work/console.times" || fail "empty_console.exe failed"
done

tr -d '\r' <"$work/paint.out" | awk '/ us$/ { print "wine_" $1, $2 }'
wine_start=$(median <"$work/windows.times")
wine_empty_start=$(median <"$work/empty.times")
linux_start=$(median <"$work/linux.times")
echo "wine_start $wine_start"
echo "wine_empty_start $wine_empty_start"
echo "wine_console_exit $(median <"$work/console.times")"
echo "linux_start $linux_start"
# What of pelmora.exe's start is its own (over the floor), and what is Wine's (the floor over
# the Linux program).
awk -v w="$wine_start" -v e="$wine_empty_start" -v l="$linux_start" 'BEGIN {
  printf "wine_start_per_linux %.2f\nwine_start_per_empty %.2f\nwine_empty_per_linux %.2f\n", w / l, w / e, e / l
}'
