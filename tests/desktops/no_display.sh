#!/usr/bin/env bash
# Starts the real program where no desktop can be reached: no DISPLAY and no WAYLAND_DISPLAY, a
# DISPLAY naming a display with no server, a WAYLAND_DISPLAY naming no socket. Each start must
# end with status 1 and one line on standard error, in Japanese and English, naming the
# variables looked at, and leave every folder it could write to empty (no profile made).
# Usage: no_display.sh PATH-TO-PELMORA
set -euo pipefail
export LC_ALL=C.UTF-8
program=${1:?usage: no_display.sh PATH-TO-PELMORA}
me=no_display
# shellcheck source=../harness.sh
. "$(dirname "${BASH_SOURCE[0]}")/../harness.sh"
[ -x "$program" ] || fail "no program at $program"
program=$(realpath "$program")

# problem WHAT: one case went wrong; the others are still tried.
failures=0
problem() {
  echo "$me: $*" >&2
  failures=$((failures + 1))
}

# A display number with neither a lock nor a socket, in the file system or the abstract
# namespace: no server runs there, and this test never starts one.
free=
for n in $(seq 700 799); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ] &&
    ! grep -q "@/tmp/.X11-unix/X$n\$" /proc/net/unix 2>/dev/null; then
    free=$n
    break
  fi
done
[ -n "$free" ] || fail "no free display number in 700..799"

# case: the environment to add | what the line must name
cases=(
  "|WAYLAND_DISPLAY が設定されていません、DISPLAY が設定されていません|WAYLAND_DISPLAY is not set, DISPLAY is not set"
  "DISPLAY=:$free|DISPLAY=:$free に接続できません|nothing answers at DISPLAY=:$free"
  "WAYLAND_DISPLAY=no-such-socket|WAYLAND_DISPLAY=no-such-socket に接続できません|nothing answers at WAYLAND_DISPLAY=no-such-socket"
  "QT_QPA_PLATFORM=xcb WAYLAND_DISPLAY=no-such-socket|(DISPLAY が設定されていません)|(DISPLAY is not set)"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r settings japanese english <<<"$entry"
  run="$work/run"
  rm -rf "$run"
  mkdir -p "$run/home" "$run/config" "$run/cwd"
  mkdir -m 700 "$run/runtime"
  status=0
  # shellcheck disable=SC2086 # the settings are words of the form NAME=VALUE
  (cd "$run/cwd" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
    HOME="$run/home" XDG_CONFIG_HOME="$run/config" XDG_RUNTIME_DIR="$run/runtime" $settings \
    timeout 10 "$program" >"$work/out" 2>"$work/err") || status=$?
  what="with '${settings:-nothing set}'"
  [ "$status" -eq 1 ] || problem "$what: status $status, not 1"
  [ ! -s "$work/out" ] || problem "$what: wrote to standard output: $(cat "$work/out")"
  lines=$(wc -l <"$work/err")
  [ "$lines" -eq 1 ] || problem "$what: $lines lines on standard error, not one: $(cat "$work/err")"
  line=$(cat "$work/err")
  for part in "グラフィカルなデスクトップが必要です" "pelmora needs a graphical desktop" \
    "$japanese" "$english"; do
    [[ "$line" == *"$part"* ]] || problem "$what: the line lacks '$part': $line"
  done
  made=$(find "$run" -mindepth 2 | head -n 5)
  [ -z "$made" ] || problem "$what: files were made: $made"
done
[ "$failures" -eq 0 ] || exit 1
echo "no_display: every start without a desktop ended with status 1 and the message"
