#!/usr/bin/env bash
# Prints the speed and memory goals side by side, each a ratio measured in this one run, with
# the machine's load: start-up and memory against an empty Qt window with the game's menu bar
# (at the first frame and with a 2000 x 2000 client), a series of size changes against the
# empty window's (client CPU, client and display server CPU, final frame; on Xvfb, and on a
# headless weston when there is one), the full paint of a 3 x 3, 9 x 9 and 99 x 99 board against
# a plain fill in instructions (callgrind), the paint after one move, a click until its pixels
# are on the screen against a Qt window repainting one square (with no window manager and under
# openbox), and the Windows program under Wine when a Windows build is named. Benchmarks run with their repetitions interleaved;
# every figure is a median.
# Usage: bench/ratios.sh [build dir] [start-up runs] [repetitions] [Windows build dir]
#        (default: build/bench, 20 runs, 9 repetitions, build/win when it holds pelmora.exe;
#        Release builds, the first with benchmarks)
set -euo pipefail

build=${1:-build/bench}
runs=${2:-20}
reps=${3:-9}
win=${4:-build/win}
here=$(dirname "$0")

me=ratios
# shellcheck source=../tests/harness.sh
. "$here/../tests/harness.sh"
for program in bench/window_bench bench/resize_bench bench/click_latency bench/qt_square_window; do
  [ -x "$build/$program" ] || fail "no $build/$program (configure with PELMORA_BENCH=ON and build)"
done

mkdir -p "$work/config"
export XDG_CONFIG_HOME="$work/config"

# The medians of a benchmark program's console output, as "name real cpu server" lines in ms
# (the name keeps its argument, as in BM_PaintWholeBoard/99; server is the display server's
# CPU per iteration where the benchmark counts it, else 0).
medians() {
  awk '$1 ~ /_median$/ {
    name = $1; sub(/_median$/, "", name); gsub(/\/(process_time|real_time)/, "", name)
    server = 0
    if (match($0, /server_ms=[0-9.]+[kM]?/)) {
      v = substr($0, RSTART + 10, RLENGTH - 10)
      server = v + 0
      if (v ~ /k$/) server *= 1000
      if (v ~ /M$/) server *= 1000000
    }
    printf "%s %.6f %.6f %.6f\n", name, $2 * scale($3), $4 * scale($5), server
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
xvfb_pid=${pids[-1]}
display=$DISPLAY
QT_QPA_PLATFORM=xcb PELMORA_SERVER_PID=$xvfb_pid bench "$build/bench/resize_bench" >"$work/resize"
cat "$work/resize"

# The resident set of each program once its window is 2000 x 2030 (a client area of about
# 2000 x 2000 under the menu bar) and painted, the two taking turns.
empty=$(find "$build" -name qt_empty_window -type f -perm -u+x -print -quit)
rss_at_size() {
  local pid window rss
  DISPLAY=$display QT_QPA_PLATFORM=xcb "$1" >/dev/null 2>&1 &
  pid=$!
  window=$(DISPLAY=$display timeout 20 xdotool search --sync --onlyvisible --pid "$pid" |
    head -n 1) || true
  [ -n "$window" ] && DISPLAY=$display xdotool windowsize "$window" 2000 2030
  sleep 1.5
  rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ -n "$window" ] && [ -n "$rss" ] || return 1
  echo "$rss"
}
echo "== resident set with a 2000 x 2000 client (Xvfb, 5 each, taking turns)"
: >"$work/rss.game"
: >"$work/rss.empty"
for ((i = 0; i < 5; i++)); do
  rss_at_size "$build/pelmora" >>"$work/rss.game" || fail "pelmora showed no window"
  rss_at_size "$empty" >>"$work/rss.empty" || fail "qt_empty_window showed no window"
done
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
rss_big=$(awk -v g="$(median <"$work/rss.game")" -v e="$(median <"$work/rss.empty")" \
  'BEGIN { printf "%.1f", (g - e) / 1024 }')
echo "pelmora $(median <"$work/rss.game") kB, qt_empty_window $(median <"$work/rss.empty") kB"

# The same size changes on Wayland, where most players are, when weston is at hand: a headless
# compositor on a private runtime folder and socket.
if command -v weston >/dev/null; then
  echo "== size changes (headless weston, $reps repetitions)"
  mkdir -m 700 "$work/runtime"
  XDG_RUNTIME_DIR="$work/runtime" weston --backend=headless-backend.so --use-pixman --idle-time=0 \
    --socket=ratios --width=2200 --height=2200 >"$work/weston.log" 2>&1 &
  pids+=($!)
  weston_pid=$!
  wait_for "weston's socket" test -S "$work/runtime/ratios"
  XDG_RUNTIME_DIR="$work/runtime" WAYLAND_DISPLAY=ratios QT_QPA_PLATFORM=wayland \
    PELMORA_SERVER_PID=$weston_pid bench "$build/bench/resize_bench" >"$work/wayland"
  cat "$work/wayland"
fi

echo "== full paint and plain fill in instructions (callgrind)"
"$here/paint_instructions.sh" "$build" | tee "$work/instructions"

echo "== clicks until their pixels are on the screen ($reps repetitions of 15 clicks)"
"$here/click_latency.sh" "$build" "$reps" | tee "$work/click"

if [ -f "$win/pelmora.exe" ] && [ -f "$win/bench/windows/paint_timing.exe" ]; then
  echo "== the Windows program under Wine ($reps repetitions; $((runs / 2)) starts each)"
  "$here/wine.sh" "$win" "$build" "$((runs / 2))" "$reps" | tee "$work/wine"
fi
load_after=$(uptime)

start=$(awk '/^ratio of the medians/ { print $5 }' "$work/startup")
rss=$(awk '/^RSS above the empty window/ { print $6 }' "$work/startup")
# The paints run on one thread and wait for nothing: their CPU time is what they cost, also
# while other programs take turns on the machine. A size change waits for the display server,
# so its final frame is timed on the clock, and its CPU is the client's and the server's.
paint=$(value "$work/paint" BM_PaintWholeBoard/99 3)
fill=$(value "$work/paint" BM_PlainFillOfTheBoard/99 3)
move=$(value "$work/paint" BM_PaintAfterOneMove 3)
paint_qt=$(value "$work/resize" BM_PaintWholeBoardQt 3)
read -r _ game_real game_cpu game_server < <(grep '^BM_ResizeGame ' "$work/resize")
read -r _ empty_real empty_cpu empty_server < <(grep '^BM_ResizeEmpty ' "$work/resize")
if [ -s "$work/wayland" ]; then
  read -r _ wl_game_real wl_game_cpu wl_game_server < <(grep '^BM_ResizeGame ' "$work/wayland")
  read -r _ wl_empty_real wl_empty_cpu wl_empty_server < <(grep '^BM_ResizeEmpty ' "$work/wayland")
fi
instructions=$(awk '$2 == "x" { printf "%s%.2f", sep, $6; sep = ", " }' "$work/instructions")
# What of the largest board's paint is not the writer: the game's code and its drawing calls.
calls_alone=$(awk '$1 == 99 && $2 == "x" { printf "%.2f", $10 }' "$work/instructions")
# The median click of a move against the square's, per window manager.
clicks=$(awk '/^== window manager:/ { wm = $4 }
  /^a move \/ the square/ { printf "%s%.2f (%s)", sep, $6, wm; sep = "; " }' "$work/click")
if [ -s "${work}/wine" ]; then
  wine_paint=$(value "$work/wine" wine_PaintWholeBoard 2)
  wine_move=$(value "$work/wine" wine_PaintAfterOneMove 2)
  wine_start=$(value "$work/wine" wine_start 2)
  linux_start=$(value "$work/wine" linux_start 2)
  wine_empty=$(value "$work/wine" wine_empty_start 2)
  floor_paint=$(value "$work/wine" wine_FloorWholeBoard 2)
  floor_move=$(value "$work/wine" wine_FloorAfterOneMove 2)
fi
echo
echo "== goals"
awk -v start="$start" -v rss="$rss" -v big="$rss_big" -v paint="$paint" -v fill="$fill" \
  -v move="$move" -v qt="$paint_qt" -v instr="$instructions" -v calls="$calls_alone" -v clicks="$clicks" \
  -v gr="$game_real" -v gc="$game_cpu" -v gs="$game_server" \
  -v er="$empty_real" -v ec="$empty_cpu" -v es="$empty_server" \
  -v wgr="${wl_game_real:-}" -v wgc="${wl_game_cpu:-}" -v wgs="${wl_game_server:-}" \
  -v wer="${wl_empty_real:-}" -v wec="${wl_empty_cpu:-}" -v wes="${wl_empty_server:-}" \
  -v wp="${wine_paint:-}" -v wm="${wine_move:-}" -v ws="${wine_start:-}" -v ls="${linux_start:-}" \
  -v we="${wine_empty:-}" -v fp="${floor_paint:-}" -v fm="${floor_move:-}" '
function row(measure, value, goal) { printf "| %s | %s | %s |\n", measure, value, goal }
BEGIN {
  print "| measure | this run | goal |"
  print "|---|---|---|"
  row("resident set with a 2000 x 2000 client, above the empty window", sprintf("%+.1f MB", big), "<= +2 MB")
  row("client CPU of a series of size changes / empty window, Xvfb", sprintf("%.2f", gc / ec), "<= 1.5")
  row("client + X server CPU per size change / empty window", sprintf("%.2f", (gc + gs) / (ec + es)), "<= 1.25")
  fw = (wgr != "") ? sprintf("%.2f; %.2f", gr / er, wgr / wer) : sprintf("%.2f; (no weston)", gr / er)
  row("final frame of a size change / the empty window final frame, Xvfb; weston", fw, "<= 1.25 on both")
  row("full paint in instructions / plain fill, 3 x 3, 9 x 9, 99 x 99 in 2000 x 2000 (99 x 99 without the writer: the game and its drawing calls alone)", sprintf("%s (%s)", instr, calls), "<= 2 for each")
  row("click to changed pixels, a move / a Qt window repainting one square; window manager", clicks, "<= 1.25")
  if (wp != "") {
    row("Windows under Wine: full paint of 99 x 99 (ms; / the Linux program on Xvfb; the floor, the same real calls by the bare API)", sprintf("%.1f ms; %.1f; floor %.1f ms", wp / 1000, wp / 1000 / qt, fp / 1000), "<= 16.7 ms; <= 4")
    row("Windows under Wine: paint after one move (the floor, the same paint by the bare API)", sprintf("%.0f us; floor %.0f us", wm, fm), "<= 50 us")
    row("Windows under Wine: warm start / the Linux program (/ the floor, an empty window under Wine; the floor / the Linux program)", sprintf("%.2f (%.2f; %.2f)", ws / ls, ws / we, we / ls), "<= 2")
  } else {
    row("Windows under Wine", "no Windows build named", "")
  }
  row("start to first frame / empty window; RSS at the first window", sprintf("%.2f; %+.1f MB", start, rss), "<= 1.05; <= +2 MB")
  print ""
  printf "also: full paint 99 x 99 / plain fill in CPU time %.2f; the paint after one move %.1f us;", paint / fill, move * 1000
  printf " client CPU on weston / empty %s\n", (wgc != "") ? sprintf("%.2f", wgc / wec) : "-"
}'
echo
echo "load before: $load_before"
echo "load after:  $load_after"
