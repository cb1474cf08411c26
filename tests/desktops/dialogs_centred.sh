#!/usr/bin/env bash
# Opens each of the four dialogs of the real program twice, the first time as the first dialog
# of a run, in Xvfb under openbox or with no window manager, and checks that each one sits where
# the centring rule puts it: its outer rectangle's left at (owner.left + owner.right + dialog.left
# - dialog.right) >> 1, and the same down. Outer rectangles are the windows grown by the frame
# extents the window manager reports (_NET_FRAME_EXTENTS), and the windows themselves without
# one. Usage: dialogs_centred.sh PATH-TO-PELMORA openbox|none
set -euo pipefail
export LC_ALL=C.UTF-8
program=${1:?usage: dialogs_centred.sh PATH-TO-PELMORA openbox|none}
wm=${2:?usage: dialogs_centred.sh PATH-TO-PELMORA openbox|none}
me="dialogs_centred ($wm)"
# shellcheck source=../harness.sh
. "$(dirname "${BASH_SOURCE[0]}")/../harness.sh"
[ -x "$program" ] || { echo "$me: no program at $program" >&2; exit 1; }
program=$(realpath "$program")

export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"

start_x11 1024x768 "$wm"

# outer ID: "left top right bottom" of the window's outer rectangle.
outer() {
  local info x y w h extents l=0 r=0 t=0 b=0
  info=$(xwininfo -id "$1") || return 1
  x=$(sed -n 's/^ *Absolute upper-left X: *\(-\{0,1\}[0-9]*\)$/\1/p' <<<"$info")
  y=$(sed -n 's/^ *Absolute upper-left Y: *\(-\{0,1\}[0-9]*\)$/\1/p' <<<"$info")
  w=$(sed -n 's/^ *Width: *\([0-9]*\)$/\1/p' <<<"$info")
  h=$(sed -n 's/^ *Height: *\([0-9]*\)$/\1/p' <<<"$info")
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null || true)
  if [[ "$extents" =~ =\ *([0-9]+),\ *([0-9]+),\ *([0-9]+),\ *([0-9]+) ]]; then
    [ "$wm" != none ] || fail "frame extents on window $1 with no window manager: $extents"
    l=${BASH_REMATCH[1]} r=${BASH_REMATCH[2]} t=${BASH_REMATCH[3]} b=${BASH_REMATCH[4]}
  elif [ "$wm" != none ]; then
    return 1
  fi
  echo "$((x - l)) $((y - t)) $((x + w + r)) $((y + h + b))"
}

# centred DIALOG: the dialog's outer rectangle is where the rule puts it over the main window.
seen=
centred() {
  local d p dl dt dr db pl pt pr pb
  d=$(outer "$1") && p=$(outer "$main") || return 1
  read -r dl dt dr db <<<"$d"
  read -r pl pt pr pb <<<"$p"
  seen="dialog $d, main window $p, rule gives left $(((pl + pr + dl - dr) >> 1)) top $(((pt + pb + dt - db) >> 1))"
  [ "$dl" -eq $(((pl + pr + dl - dr) >> 1)) ] && [ "$dt" -eq $(((pt + pb + dt - db) >> 1)) ]
}

# check CAPTION WHAT: the dialog so captioned appears, centred; its id is left in $dialog.
dialog=
check() {
  wait_for "$2: the dialog \"$1\"" window_named "$1"
  dialog=$found
  local end=$((SECONDS + 10))
  while ((SECONDS < end)); do
    centred "$dialog" && { echo "$me: $2 centred: $seen"; return 0; }
    sleep 0.1
  done
  fail "$2 is not centred: $seen"
}
closes() { ! window_named "$1"; }
key_to() {
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  shift
  xdotool key "$@"
}
menu() {
  key_to "$main" "alt+$1"
  sleep 0.4
  xdotool key "$2"
}

# Cells of the 3 x 1 board, by the main window's width (the menu bar's height lies between 0
# and 60 pixels; the cells are tall enough for a press at the middle of that range).
press_cell() {
  local WIDTH HEIGHT cell origin menu=30
  eval "$(xdotool getwindowgeometry --shell "$main" | grep -E '^(WIDTH|HEIGHT)=')"
  cell=$(((WIDTH - 2) / 3))
  origin=$(((WIDTH - 3 * cell + 1) / 2))
  xdotool mousemove --window "$main" $((origin + $1 * cell + cell / 2)) \
    $((menu + (HEIGHT - menu - cell + 1) / 2 + cell / 2)) click "${@:2}" 1
  sleep 0.3
}

open_about() { menu h a; }
open_change() { menu g c; }
open_score() { menu g h; }
open_record() {
  press_cell 0
  press_cell 1
}
# shellcheck disable=SC2034 # read through caption_$kind
caption_about=ペルモラについて caption_change=盤面の変更 caption_score='ハイスコア (3x1)' \
  caption_record=記録更新

main=
for kind in about change score record; do
  printf '[Pelmora]\nWidth=3\nHeight=1\n' >"$XDG_CONFIG_HOME/pelmora.ini"
  QT_QPA_PLATFORM=xcb "$program" >"$work/pelmora.log" 2>&1 &
  pelmora=$!
  pids+=("$pelmora")
  started() {
    running "$pelmora" || fail "the program ended at start"
    window_named 'ペルモラ - (3x1) 0手'
  }
  window_list() {
    local id
    for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do
      printf '%s "%s"; ' "$id" "$(xdotool getwindowname "$id" 2>/dev/null)"
    done
  }
  end=$((SECONDS + 60))
  until started; do
    ((SECONDS < end)) || fail "no main window within 60 s; visible windows: $(window_list)" \
      "program state $(cut -d' ' -f3 "/proc/$pelmora/stat") waiting in" \
      "$(cat "/proc/$pelmora/wchan"), its windows in the tree:" \
      "$(xwininfo -root -tree 2>/dev/null | grep -c pelmora)"
    sleep 0.1
  done
  main=$found
  sleep 0.3
  caption_var=caption_$kind
  caption=${!caption_var}
  for round in first again; do
    "open_$kind"
    check "$caption" "$kind ($round)"
    if [ "$kind" = record ]; then
      key_to "$dialog" Return
      wait_for "the record dialog to close" closes "$caption"
      check "$caption_score" "score after record ($round)"
      key_to "$dialog" Escape
      wait_for "the list to close" closes "$caption_score"
      # A double press on the solved board starts the next game.
      press_cell 1 --repeat 2 --delay 60
    else
      key_to "$dialog" Escape
      wait_for "$kind ($round) to close" closes "$caption"
    fi
  done
  kill "$pelmora" 2>/dev/null || true
  wait "$pelmora" 2>/dev/null || true
done
echo "$me: every dialog centred, first and again"
