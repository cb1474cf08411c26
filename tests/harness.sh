# Sourced by the tests of the real program after they set `me` (the name their messages start
# with): a work folder removed at the end with every process in `pids` (then a `cleanup_more`
# function, when the test defines one), `fail`, which shows the tails of the logs in the work
# folder, `wait_for`, and for the tests on X11 `start_x11` and `window_named`. Set
# `wait_seconds` first for another bound than 30 s.
# shellcheck shell=bash

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  if declare -F cleanup_more >/dev/null; then cleanup_more || true; fi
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

# start_x11 openbox|none [WIDTHxHEIGHT]: an Xvfb of the test's own as DISPLAY (1024x768 unless
# told), with openbox on it, ready for a program to map a window, or with no window manager. The
# server also listens on the abstract socket, which clients try first: a server's socket file can
# be taken away by another X server started beside it, its abstract name cannot. No reset when
# the last client leaves: a client that connects meanwhile (after the readiness probe, say) fails.
start_x11() {
  local display_fd
  exec {display_fd}>"$work/display"
  Xvfb -displayfd "$display_fd" -screen 0 "${2:-1024x768}x24" -nolisten tcp -listen local \
    -noreset >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  exec {display_fd}>&-
  wait_for "Xvfb to report its display" test -s "$work/display"
  export DISPLAY=":$(head -n 1 "$work/display")"
  wait_for "the X server on $DISPLAY" xdpyinfo -display "$DISPLAY" >/dev/null 2>&1
  case $1 in
  openbox)
    # shellcheck source=wm_ready.sh
    . "$(dirname "${BASH_SOURCE[0]}")/wm_ready.sh"
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    pids+=($!)
    wait_for "openbox to take the screen" wm_ready
    ;;
  none) ;;
  *) fail "no such window manager choice: $1" ;;
  esac
}

# window_named NAME (on X11, with xdotool): a visible window whose caption is exactly NAME; its
# id is left in $found. Every visible window with a name is compared whole: captions hold ( )
# which a pattern reads.
found=
window_named() {
  local id
  for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    if [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ]; then
      found=$id
      return 0
    fi
  done
  return 1
}
