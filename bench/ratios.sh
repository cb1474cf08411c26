#!/usr/bin/env bash
# Prints the speed goals side by side, all measured in this one run: start-up and memory
# against an empty Qt window with the game's menu bar, the full paint of a 99 x 99 board
# against a plain fill of its pixels, the paint after one move, and a series of size changes
# against the empty window's (on Xvfb, and on a headless weston when there is one), with the
# machine's load. Benchmarks run with their repetitions interleaved; every figure is a median.
# Usage: bench/ratios.sh [build dir] [start-up runs] [repetitions]
#        (default: build/bench, 20 runs, 9 repetitions; a Release build with benchmarks)
set -euo pipefail

build=${1:-build/bench}
runs=${2:-20}
reps=${3:-9}
here=$(dirname "$0")

me=ratios
# shellcheck source=../tests/harness.sh
. "$here/../tests/harness.sh"
for program in bench/window_bench bench/resize_bench; do
  [ -x "$build/$program" ] || fail "no $build/$program (configure with PELMORA_BENCH=ON and build)"
done

mkdir -p "$work/config"
export XDG_CONFIG_HOME="$work/config"

# The medians of a benchmark program's console output, as "name real cpu" lines in ms.
medians() {
  awk '$1 ~ /_median$/ {
    name = $1; sub(/_median$/, "", name); sub(/\/.*/, "", name)
    printf "%s %.6f %.6f\n", name, $2 * scale($3), $4 * scale($5)
  }
  function scale(unit) { return unit == "us" ? 0.001 : unit == "ns" ? 0.000001 : unit == "s" ? 1000 : 1 }'
}
bench() {
  "$@" --benchmark_repetitions="$reps" --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true --benchmark_color=false >"$work/csv" 2>"$work/stderr" ||
    fail "${!#} failed: $(grep -v 'XDG_RUNTIME_DIR' "$work/stderr" | tail -n 3)"
  medians <"$work/csv"
}
value() { awk -v n="$2" -v c="$3" '$1 == n { print $c }' "$1"; }

load_before=$(uptime)
echo "== start-up ($runs runs each, taking turns)"
"$here/startup.sh" "$build" "$runs" | tee "$work/startup"

# On one core: moved between cores, the paint and the fill each find the caches of another,
# and which of them is moved more often is chance.
pin=()
core=$(($(nproc) - 1))
command -v taskset >/dev/null && pin=(taskset -c "$core")
echo "== painting (headless, $reps repetitions${pin:+, on core $core})"
bench "${pin[@]}" "$build/bench/window_bench" >"$work/paint"
cat "$work/paint"

echo "== size changes (Xvfb, $reps repetitions)"
start_x11 2200x2200 none
QT_QPA_PLATFORM=xcb bench "$build/bench/resize_bench" >"$work/resize"
cat "$work/resize"

# The same size changes on Wayland, where most players are, when weston is at hand: a headless
# compositor on a private runtime folder and socket.
if command -v weston >/dev/null; then
  echo "== size changes (headless weston, $reps repetitions)"
  mkdir -m 700 "$work/runtime"
  XDG_RUNTIME_DIR="$work/runtime" weston --backend=headless-backend.so --use-pixman --idle-time=0 \
    --socket=ratios --width=2200 --height=2200 >"$work/weston.log" 2>&1 &
  pids+=($!)
  wait_for "weston's socket" test -S "$work/runtime/ratios"
  XDG_RUNTIME_DIR="$work/runtime" WAYLAND_DISPLAY=ratios QT_QPA_PLATFORM=wayland \
    bench "$build/bench/resize_bench" >"$work/wayland"
  cat "$work/wayland"
fi
load_after=$(uptime)

start=$(awk '/^ratio of the medians/ { print $5 }' "$work/startup")
rss=$(awk '/^RSS above the empty window/ { print $6 }' "$work/startup")
# The paints run on one thread and wait for nothing: their CPU time is what they cost, also
# while other programs take turns on the machine. A size change waits for the X server, so its
# final frame is timed on the clock.
paint=$(value "$work/paint" BM_PaintWholeBoard 3)
fill=$(value "$work/paint" BM_PlainFillOfTheBoard 3)
move=$(value "$work/paint" BM_PaintAfterOneMove 3)
game_cpu=$(value "$work/resize" BM_ResizeGame 3)
game_real=$(value "$work/resize" BM_ResizeGame 2)
empty_cpu=$(value "$work/resize" BM_ResizeEmpty 3)
empty_real=$(value "$work/resize" BM_ResizeEmpty 2)
if [ -s "$work/wayland" ]; then
  wl_game_cpu=$(value "$work/wayland" BM_ResizeGame 3)
  wl_game_real=$(value "$work/wayland" BM_ResizeGame 2)
  wl_empty_cpu=$(value "$work/wayland" BM_ResizeEmpty 3)
  wl_empty_real=$(value "$work/wayland" BM_ResizeEmpty 2)
fi
series=10 # size changes per BM_ResizeGame iteration
echo
echo "== goals"
# The floor under a final frame is what the display server itself takes: the empty window
# finishes its size change no sooner, whatever the game paints.
awk -v start="$start" -v rss="$rss" -v paint="$paint" -v fill="$fill" -v move="$move" \
  -v gc="$game_cpu" -v gr="$game_real" -v ec="$empty_cpu" -v er="$empty_real" -v n="$series" \
  -v wgc="${wl_game_cpu:-}" -v wgr="${wl_game_real:-}" -v wec="${wl_empty_cpu:-}" \
  -v wer="${wl_empty_real:-}" 'BEGIN {
  f = "%-48s %10s   goal %s\n"
  g = "%-48s %10s   %s\n"
  printf f, "start to the first frame / empty window", sprintf("%.2f", start), "<= 1.00"
  printf f, "resident set above the empty window", sprintf("%+.1f MB", rss), "<= +2.0 MB"
  printf f, "full paint 99 x 99 in 2000 x 2000 / plain fill", sprintf("%.2f", paint / fill), "<= 2"
  printf f, "paint after one move", sprintf("%.1f us", move * 1000), "<= 10 us"
  printf f, "CPU of 10 size changes / empty window", sprintf("%.2f", gc / ec), "<= 1.5"
  printf f, "final frame of a size change / full paint", sprintf("%.2f", gr / n / paint), "<= 2"
  printf g, "  the empty window final frame / full paint", sprintf("%.2f", er / n / paint), "(floor)"
  if (wgc != "") {
    printf f, "on Wayland: CPU of 10 size changes / empty", sprintf("%.2f", wgc / wec), "<= 1.5"
    printf f, "on Wayland: final frame / full paint", sprintf("%.2f", wgr / n / paint), "<= 2"
    printf g, "  the empty window final frame / full paint", sprintf("%.2f", wer / n / paint), "(floor)"
  }
}'
echo "load before: $load_before"
echo "load after:  $load_after"
