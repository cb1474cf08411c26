#!/usr/bin/env bash
# Counts the instructions of the Qt backend's start (backend::Init, called once by main: the
# application, the dialog font found by family, the metrics measured from it) in the real
# program's main thread, under callgrind on Qt's offscreen platform; compare two builds with it.
# A run in which Qt polls while it waits for a desktop service counts that polling too, so the
# lowest of a few runs is the figure.
# Usage: bench/startup_instructions.sh [program] [runs]   (default: build/bench/pelmora, 3 runs)
set -euo pipefail

program=${1:-build/bench/pelmora}
runs=${2:-3}
limit=15 # seconds for the program under callgrind before it is ended
me=startup_instructions
# shellcheck source=../tests/harness.sh
. "$(dirname "${BASH_SOURCE[0]}")/../tests/harness.sh"
[ -x "$program" ] || fail "no program at $program"
command -v valgrind >/dev/null || fail "valgrind is not installed"

mkdir -p "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
counts=()
for ((i = 0; i < runs; i++)); do
  rm -f "$work"/out*
  # The program waits for its player; it is ended once it has long been ready, and callgrind
  # writes its counts as it ends.
  XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen \
    timeout -s TERM "$limit" valgrind --tool=callgrind --separate-threads=yes \
    --callgrind-out-file="$work/out" --toggle-collect='backend::Init()' "$program" \
    >"$work/log" 2>&1 || true
  # The main thread's count: Qt's own threads run beside it.
  count=$(sed -n 's/^summary: \([0-9]*\)$/\1/p' "$work/out-01" 2>/dev/null || true)
  [ -n "$count" ] && [ "$count" -gt 0 ] || { cat "$work/log" >&2; fail "no count"; }
  counts+=("$count")
done
lowest=$(printf '%s\n' "${counts[@]}" | sort -n | head -n 1)
echo "backend::Init: $lowest instructions, the lowest of ${counts[*]} ($program)"
