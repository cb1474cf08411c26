#!/usr/bin/env bash
# Times the start of the real program until its window is on the screen of an X server,
# next to an empty Qt 6 window with the game's menu bar started the same way, runs of the two
# taking turns; and the memory each holds (resident set) once its window is shown and painted.
# Usage: bench/startup.sh [build dir] [runs]   (default: build/bench, 20 runs)
set -euo pipefail

build=${1:-build/bench}
runs=${2:-20}
pelmora="$build/pelmora"
empty=$(find "$build" -name qt_empty_window -type f -perm -u+x -print -quit 2>/dev/null || true)
limit=20 # seconds for any one wait
me=startup
wait_seconds=$limit
# shellcheck source=../tests/harness.sh
. "$(dirname "${BASH_SOURCE[0]}")/../tests/harness.sh"

[ -x "$pelmora" ] || fail "no program at $pelmora (build the pelmora target)"
[ -n "$empty" ] || fail "no qt_empty_window under $build (configure with PELMORA_BENCH=ON)"

start_x11 1024x768 none
export QT_QPA_PLATFORM=xcb
mkdir -p "$work/config"
export XDG_CONFIG_HOME="$work/config"

# Microseconds from the start of a process until the X server maps its top-level window, as
# xev reports it for the root window's children, and the process's resident set in kB a
# moment later, when the first frame has been painted. The same for both programs; each is
# ended once it shows.
coproc XEV { stdbuf -oL xev -root -event substructure 2>/dev/null; }
pids+=("$XEV_PID")
now_us() { echo $((${EPOCHREALTIME/./})); }
settle=0.3 # seconds between the window's mapping and the reading of the resident set
# Prints "time rss", or fails after `wait` seconds (default: the limit) without a window.
time_start() {
  local start pid line mapped='' rss='' wait=${2:-$limit}
  start=$(now_us)
  "$1" >/dev/null 2>&1 &
  pid=$!
  while read -r -t "$wait" line <&"${XEV[0]}"; do
    if [[ $line == MapNotify* ]]; then
      mapped=$(now_us)
      break
    fi
  done
  if [ -n "$mapped" ]; then
    sleep "$settle"
    rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
  fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ -n "$mapped" ] || return 1
  echo "$((mapped - start)) ${rss:-0}"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
mean() { awk '{ s += $1 } END { printf "%d\n", s / NR }'; }

# xev may not be listening yet at the very first start; after that, one start of each, so
# both run from a warm file cache.
for ((i = 0; i < 10; i++)); do
  time_start "$empty" 2 >/dev/null && break
done
time_start "$pelmora" >/dev/null || fail "pelmora showed no window within ${limit}s"
time_start "$empty" >/dev/null || fail "qt_empty_window showed no window within ${limit}s"
: >"$work/pelmora.times"
: >"$work/empty.times"
for ((i = 0; i < runs; i++)); do
  time_start "$pelmora" >>"$work/pelmora.times" || fail "pelmora showed no window"
  time_start "$empty" >>"$work/empty.times" || fail "qt_empty_window showed no window"
done

p_median=$(cut -d' ' -f1 "$work/pelmora.times" | median)
e_median=$(cut -d' ' -f1 "$work/empty.times" | median)
p_mean=$(cut -d' ' -f1 "$work/pelmora.times" | mean)
e_mean=$(cut -d' ' -f1 "$work/empty.times" | mean)
p_rss=$(cut -d' ' -f2 "$work/pelmora.times" | median)
e_rss=$(cut -d' ' -f2 "$work/empty.times" | median)
awk -v pm="$p_median" -v em="$e_median" -v pa="$p_mean" -v ea="$e_mean" -v n="$runs" \
  -v pr="$p_rss" -v er="$e_rss" 'BEGIN {
  printf "%-16s median %7.1f ms  mean %7.1f ms  RSS %6.1f MB  (%d runs)\n", "pelmora", pm / 1000, pa / 1000, pr / 1024, n
  printf "%-16s median %7.1f ms  mean %7.1f ms  RSS %6.1f MB  (%d runs)\n", "qt_empty_window", em / 1000, ea / 1000, er / 1024, n
  printf "ratio of the medians %.2f\n", pm / em
  printf "RSS above the empty window %+.1f MB\n", (pr - er) / 1024
}'
