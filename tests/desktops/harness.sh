# Sourced by the desktop tests after they set `me` (the name their messages start with): a work
# folder removed at the end with every process in `pids`, `fail`, which shows the tails of the
# logs in the work folder, and `wait_for`. Set `wait_seconds` first for another bound than 30 s.
# shellcheck shell=bash

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "$me: $*" >&2
  for log in "$work"/*.log; do
    [ -s "$log" ] && { echo "--- $(basename "$log")" >&2; tail -n 20 "$log" >&2; }
  done
  exit 1
}
# wait_for WHAT COMMAND...: runs COMMAND until it succeeds, for at most $wait_seconds (the suite
# runs many tests side by side).
wait_for() {
  local what=$1 end=$((SECONDS + ${wait_seconds:-30}))
  shift
  while ((SECONDS < end)); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  fail "waited ${wait_seconds:-30} s for $what"
}
