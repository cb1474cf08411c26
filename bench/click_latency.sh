#!/usr/bin/env bash
# Times a click until its changed pixels are on the screen of an Xvfb: a selecting click and a
# move in the real program, next to a plain Qt window with the same menu bar repainting one
# square, the three taking turns; with no window manager and under openbox, and the machine's
# load before and after. Every figure is a median.
# Usage: bench/click_latency.sh [build dir] [repetitions] [window managers]
#        (default: build/bench, 9 repetitions of 15 clicks each, "none openbox")
set -euo pipefail
# xdotool finds the game's caption by a pattern only in a UTF-8 locale.
export LC_ALL=C.UTF-8

build=${1:-build/bench}
reps=${2:-9}
managers=${3:-none openbox}
pelmora="$build/pelmora"
driver="$build/bench/click_latency"
square="$build/bench/qt_square_window"

for program in "$pelmora" "$driver" "$square"; do
  if [ ! -x "$program" ]; then
    echo "click_latency: no $program (configure with PELMORA_BENCH=ON and build)" >&2
    exit 1
  fi
done

# One window manager: its own Xvfb, the two programs side by side, and the driver's medians
# as "name microseconds" lines.
run() {
  # shellcheck disable=SC2034 # read by the harness
  me=click_latency
  # shellcheck source=../tests/harness.sh
  . "$(dirname "${BASH_SOURCE[0]}")/../tests/harness.sh"
  start_x11 1400x768 "$1"
  mkdir -p "$work/config"
  export XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb
  "$pelmora" >"$work/pelmora.log" 2>&1 &
  pids+=($!)
  wait_for "the game's window" window_named "ペルモラ - (6x6) 0手"
  local game=$found
  "$square" >"$work/square.log" 2>&1 &
  pids+=($!)
  wait_for "the reference window" window_named "click reference"
  local reference=$found
  "$driver" --game="$game" --reference="$reference" --benchmark_repetitions="$reps" \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
    --benchmark_color=false >"$work/driver.log" 2>"$work/driver.err" ||
    fail "the driver failed: $(tail -n 3 "$work/driver.err")"
  # "name median fastest quartile damage" in microseconds; counters show as 2.5k for 2500.
  awk '$1 ~ /_median$/ {
    name = $1; sub(/_median.*/, "", name); sub(/\/.*/, "", name)
    line = name " " $2 * ($3 == "ms" ? 1000 : $3 == "ns" ? 0.001 : 1)
    for (i = 4; i <= NF; ++i) if ($i ~ /^fastest_us=/) fastest = us($i)
    for (i = 4; i <= NF; ++i) if ($i ~ /^quartile_us=/) quartile = us($i)
    for (i = 4; i <= NF; ++i) if ($i ~ /^damage_us=/) damage = us($i)
    print line, fastest, quartile, damage
  }
  function us(field, v) {
    sub(/^[a-z_]+=/, "", field)
    v = field + 0
    if (field ~ /k$/) v *= 1000
    if (field ~ /M$/) v *= 1000000
    return v
  }' "$work/driver.log"
}

echo "load before: $(uptime)"
for wm in $managers; do
  medians=$( (run "$wm"))
  awk -v wm="$wm" -v reps="$reps" '{ t[$1] = $2; f[$1] = $3; q[$1] = $4; d[$1] = $5 } END {
    s = "BM_ClickSelect"; m = "BM_ClickMove"; r = "BM_ClickSquare"
    printf "== window manager: %s (%d repetitions of 15 clicks, taking turns)\n", wm, reps
    printf "%-34s %14s %14s %14s\n", "(medians of the repetitions)", "median click", "first quartile", "fastest click"
    row("a Qt window repainting one square", r)
    row("a selecting click in the game", s)
    row("a move in the game", m)
    printf "%-34s %11.2f x  %11.2f x  %11.2f x\n", "a move / the square", t[m] / t[r], q[m] / q[r], f[m] / f[r]
    printf "%-34s %11.2f x  %11.2f x  %11.2f x\n", "a select / the square", t[s] / t[r], q[s] / q[r], f[s] / f[r]
    printf "%-34s %+11.0f us %+11.0f us %+11.0f us\n", "a move less a select", t[m] - t[s], q[m] - q[s], f[m] - f[s]
    row("an X server round trip (the floor)", "BM_RoundTrip")
    printf "median time to the DAMAGE event alone: square %.0f us, select %.0f us, move %.0f us\n", d[r], d[s], d[m]
  }
  function row(what, n) { printf "%-34s %11.0f us %11.0f us %11.0f us\n", what, t[n], q[n], f[n] }' <<<"$medians"
done
echo "load after:  $(uptime)"
