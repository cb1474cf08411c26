#!/usr/bin/env bash
# The desktop entry and the running program's window name the same class, so a dock on X11 ties
# the window to its launcher: the main window's WM_CLASS (instance and class) against the
# entry's StartupWMClass, on bare Xvfb and under openbox, and started under another file name.
# Usage: wm_class.sh PATH-TO-PELMORA DESKTOP-ENTRY
set -euo pipefail
export LC_ALL=C.UTF-8
me=wm_class
program=${1:?usage: wm_class.sh PATH-TO-PELMORA DESKTOP-ENTRY}
entry=${2:?usage: wm_class.sh PATH-TO-PELMORA DESKTOP-ENTRY}
# shellcheck source=../harness.sh
. "$(dirname "${BASH_SOURCE[0]}")/../harness.sh"

want=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$want" ] || fail "$entry has no StartupWMClass"
# A copy under another name: the class must not come from the file the program was started as.
cp "$program" "$work/game"

for wm in none openbox; do
  start_x11 "$wm"
  for binary in "$program" "$work/game"; do
    mkdir -p "$work/config"
    XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb "$binary" >"$work/program.log" 2>&1 &
    pid=$!
    wait_for "the main window" window_named 'ペルモラ - (6x6) 0手'
    class=$(xprop -id "$found" WM_CLASS)
    echo "$wm, $(basename "$binary"): $class"
    [ "$class" = "WM_CLASS(STRING) = \"$want\", \"$want\"" ] ||
      fail "$wm, $(basename "$binary"): $class, while $entry has StartupWMClass=$want"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    rm -f "$work/program.log"
  done
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  pids=()
done
echo "WM_CLASS matches StartupWMClass=$want"
