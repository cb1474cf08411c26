# The one harness of every script that drives the real program, a display server or Wine (the
# tests, the release scripts, the benchmarks), sourced after the script sets `me` (the name its
# messages start with). It gives:
#   work         a private folder, removed at the end;
#   pids         the processes to end at the end; then `cleanup_more` runs when the script
#                defines one (it may set `exit_status`, the script's exit status), and then
#                every process still running that was started from the script, found by the
#                mark in its environment, is ended too (TERM, then KILL after 5 s);
#   fail WHY...  the message and the tails of the logs in $work ($log_lines lines, 20), exit 1;
#   wait_for WHAT COMMAND...      COMMAND until it succeeds, for at most $wait_seconds (30);
#   start_x11 [WIDTHxHEIGHT] openbox|none   an X server of the script's own as DISPLAY;
#   window_named NAME             a visible X window captioned exactly NAME, its id in $found;
#   await_window NAME             waits for that window;
#   keyboard_holds TEXT           every character of TEXT on a key of its own in the X map;
#   use_frozen_clock TIME         `clock`, a command prefix for a program on a clock standing
#                                 at TIME (libfaketime), which leaves nothing in /dev/shm.
# shellcheck shell=bash

me=${me:-$(basename "$0")}
work=$(mktemp -d "${TMPDIR:-/tmp}/pelmora-test.XXXXXX")
# Every process started from here on carries the mark, which the cleanup looks for.
export PELMORA_HARNESS=$work
pids=()
exit_status=0
frozen_clock_owner=

# running PID: the process exists and is not only waiting to be reaped.
running() {
  local stat
  read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
  stat=${stat##*) } # the name in parentheses may hold spaces
  [ "${stat%% *}" != Z ]
}

# end_processes PID...: TERM to each, KILL to any still running 5 s later, then each reaped
# (when it is the script's child).
end_processes() {
  local pid end=$((SECONDS + 5))
  for pid in "$@"; do kill "$pid" 2>/dev/null || true; done
  for pid in "$@"; do
    while running "$pid" && ((SECONDS < end)); do sleep 0.05; done
    running "$pid" && kill -KILL "$pid" 2>/dev/null
  done
  for pid in "$@"; do wait "$pid" 2>/dev/null || true; done
}

# end_marked: every process that carries this script's mark in its environment, wherever it
# now runs (a program left by a wrapper that was ended, a server that detached itself).
end_marked() {
  local file pid
  local -a marked=()
  for file in $(grep -l -z -x -F "PELMORA_HARNESS=$work" /proc/[0-9]*/environ 2>/dev/null); do
    pid=${file#/proc/}
    pid=${pid%/environ}
    [ "$pid" = $$ ] || [ "$pid" = "$BASHPID" ] || marked+=("$pid")
  done
  ((${#marked[@]} == 0)) || end_processes "${marked[@]}"
}

cleanup() {
  exit_status=$?
  set +e
  end_processes "${pids[@]}"
  if declare -F cleanup_more >/dev/null; then cleanup_more; fi
  end_marked
  if [ -n "$frozen_clock_owner" ]; then
    rm -f "/dev/shm/faketime_shm_$frozen_clock_owner" "/dev/shm/sem.faketime_sem_$frozen_clock_owner"
  fi
  rm -rf "$work"
  exit "$exit_status"
}
trap cleanup EXIT

fail() {
  echo "$me: $*" >&2
  local log
  for log in "$work"/*.log; do
    [ -s "$log" ] && { echo "--- $(basename "$log")" >&2; tail -n "${log_lines:-20}" "$log" >&2; }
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

# start_x11 [WIDTHxHEIGHT] openbox|none: an Xvfb of the script's own as DISPLAY (1024 x 768
# unless given), with openbox on it ready for a program to map a window, or with no window
# manager. The server also listens on the abstract socket, which clients try first: a server's
# socket file can be taken away by another X server started beside it, its abstract name
# cannot. No reset when the last client leaves: a client that connects meanwhile (after the
# readiness probe, say) fails.
start_x11() {
  local size=1024x768 wm display_fd xvfb
  if (($# > 1)); then
    size=$1
    shift
  fi
  wm=$1
  case $wm in
  openbox | none) ;;
  *) fail "no such window manager choice: $wm" ;;
  esac
  exec {display_fd}>"$work/display"
  Xvfb -displayfd "$display_fd" -screen 0 "${size}x24" -nolisten tcp -listen local -noreset \
    >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  pids+=("$xvfb")
  exec {display_fd}>&-
  server_reported() {
    running "$xvfb" || fail "Xvfb ended"
    test -s "$work/display"
  }
  wait_for "Xvfb to report its display" server_reported
  DISPLAY=":$(head -n 1 "$work/display")"
  export DISPLAY
  wait_for "the X server on $DISPLAY" xdpyinfo -display "$DISPLAY" >/dev/null 2>&1
  if [ "$wm" = openbox ]; then
    # shellcheck source=wm_ready.sh
    . "$(dirname "${BASH_SOURCE[0]}")/wm_ready.sh"
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    pids+=($!)
    wait_for "openbox to take the screen" wm_ready
  fi
}

# window_named NAME (on X11, with xdotool): a visible window whose caption is exactly NAME; its
# id is left in $found. Every visible window with a name is compared whole: captions hold ( )
# which a pattern reads.
# shellcheck disable=SC2034 # read by the scripts that source this
found=
window_named() {
  local id
  for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    if [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ]; then
      # shellcheck disable=SC2034
      found=$id
      return 0
    fi
  done
  return 1
}
# await_window NAME: waits for it; its id is left in $found.
await_window() { wait_for "a window captioned \"$1\"" window_named "$1"; }

# keyboard_holds TEXT: puts every character of TEXT on a key of its own in the X server's map.
# Called before a program starts, the program reads them with the rest of the map: xdotool then
# types them without changing the map while the program runs, which a busy Wine reads too late.
keyboard_holds() {
  xkbcomp -xkb "$DISPLAY" "$work/keymap.xkb" 2>/dev/null || fail "cannot read the keyboard map"
  local free
  free=$(awk '/^xkb_keycodes/ { k = 1 } k && /^};/ { k = 0 }
              k && match($0, /<I[0-9]+>/) { names[substr($0, RSTART, RLENGTH)] = 1 }
              /^xkb_symbols/ { s = 1 } s && /^};/ { s = 0 }
              s && match($0, /key <[^>]+>/) { used[substr($0, RSTART + 4, RLENGTH - 4)] = 1 }
              END { for (n in names) if (!(n in used)) print n }' "$work/keymap.xkb" | sort)
  local lines='' c i=0
  local -a keys
  mapfile -t keys <<<"$free"
  while IFS= read -r -n 1 c; do
    [ -n "$c" ] || continue
    [ "$i" -lt "${#keys[@]}" ] || fail "no free key left for '$c'"
    lines+=$(printf '    key %s { [ U%04X ] };\\n' "${keys[$i]}" "'$c")
    i=$((i + 1))
  done <<<"$1"
  awk -v add="$lines" '/^xkb_symbols/ { s = 1 } s && /^};/ { printf "%s", add; s = 0 } { print }' \
    "$work/keymap.xkb" >"$work/keymap-new.xkb"
  xkbcomp -w 0 "$work/keymap-new.xkb" "$DISPLAY" 2>/dev/null || fail "cannot load the keyboard map"
}

# use_frozen_clock TIME: sets `clock`, a command prefix (env ...) under which a program sees the
# wall clock stand at TIME, so that programs seeded from it start the same board. libfaketime
# makes a semaphore and a shared memory object in /dev/shm for every process it starts in that
# is not handed one, and removes them only when that process exits normally: a program ended
# by a signal, or any process a shell script under it starts, leaves them behind. So one
# process of the harness's own makes them, every program is handed them, and the cleanup
# removes them. A sanitized build would refuse a library preloaded ahead of its runtime.
clock=()
use_frozen_clock() {
  local lib=${LIBFAKETIME:-/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1}
  [ -f "$lib" ] || fail "libfaketime is not installed ($lib)"
  local base=(env LD_PRELOAD="$lib" FAKETIME="$1" FAKETIME_DONT_FAKE_MONOTONIC=1)
  if [ -z "$frozen_clock_owner" ]; then
    "${base[@]}" sleep infinity &
    frozen_clock_owner=$!
    pids+=("$frozen_clock_owner")
    wait_for "libfaketime's shared memory" test -e "/dev/shm/faketime_shm_$frozen_clock_owner"
  fi
  # shellcheck disable=SC2034 # read by the scripts that source this
  clock=("${base[@]}" FAKETIME_SHARED="/faketime_sem_$frozen_clock_owner /faketime_shm_$frozen_clock_owner"
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0")
}
