#!/usr/bin/env bash
# Counts the instructions of a full paint of a 3 x 3, 9 x 9 and 99 x 99 board in a 2000 x 2000
# client area against those of a plain fill of the same board's pixels, under callgrind
# (valgrind): figures that do not move with the machine's load. Each is the mean over every
# call of BoardView::Paint or of the benchmark's PlainFill in one run of window_bench. The paint
# is also split in two: the writer (the kept rectangles written to the pixels: StartKept and
# FlushDrawing with all they call) and the rest (the game's own code and its drawing calls,
# checked, clipped and kept), each against the fill.
# Usage: bench/paint_instructions.sh [build dir]   (default: build/bench, a Release build)
set -euo pipefail

build=${1:-build/bench}
bench="$build/bench/window_bench"
[ -x "$bench" ] || { echo "paint_instructions: no $bench (build with PELMORA_BENCH=ON)" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "paint_instructions: valgrind is not installed" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config"
export XDG_CONFIG_HOME="$work/config"

# Instructions per call of the function, collected only inside it, for the benchmark named.
per_call() {
  local function=$1 filter=$2 out="$work/callgrind.out"
  valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect="$function" \
    "$bench" --benchmark_filter="$filter" --benchmark_min_time=0.2 >/dev/null 2>&1 ||
    { echo "paint_instructions: callgrind failed on $filter" >&2; exit 1; }
  # Names are given in full once, as "(id) name", and by their id after that.
  awk -v name="$function" '
    /^summary:/ { total = $2 }
    /^c?fn=/ {
      named = $0; sub(/^c?fn=/, "", named)
      id = named; sub(/ .*/, "", id)
      if (index(named, " ")) { n = named; sub(/^[^ ]* /, "", n); names[id] = n }
      current = ($1 ~ /^cfn=/) ? names[id] : ""
    }
    /^calls=/ { if (current == name) { split($0, c, /[= ]/); calls += c[2] } }
    END { if (calls > 0) printf "%.0f %.0f\n", total / calls, calls }' "$out"
}

# Instructions per paint inside the writer, from the last run's profile: the writer's entry
# points with everything they call, over the paint's calls.
writer_per_call() {
  callgrind_annotate --inclusive=yes --threshold=100 "$work/callgrind.out" 2>/dev/null |
    awk -v calls="$1" '/core::detail::(StartKept|FlushDrawing)\(/ { v = $1; gsub(",", "", v); sum += v }
      END { printf "%.0f\n", sum / calls }'
}

printf '%-8s %12s %12s %8s %12s %12s %8s %8s\n' board paint fill ratio writer rest writer/f rest/f
for side in 3 9 99; do
  read -r paint calls < <(per_call 'BoardView::Paint()' "BM_PaintWholeBoard/$side\$")
  writer=$(writer_per_call "$calls")
  read -r fill _ < <(per_call '(anonymous namespace)::PlainFill(unsigned short, RECT const&)' \
    "BM_PlainFillOfTheBoard/$side\$")
  awk -v s="$side" -v p="$paint" -v f="$fill" -v w="$writer" 'BEGIN {
    printf "%-8s %12d %12d %8.2f %12d %12d %8.2f %8.2f\n", s " x " s, p, f, p / f, w, p - w, w / f, (p - w) / f }'
done
