#!/usr/bin/env bash
# The Linux and the Windows build (under Wine) entering a result into one pelmora.ini at the
# same moment, 40 rounds: each runs the game's own entry and then its list; every result that
# a list showed is in the file afterwards, and the table is the old one with both entered.
# Usage: both_programs.sh LINUX-ENTER-SCORE WINDOWS-ENTER-SCORE.EXE WINE-PREFIX
set -euo pipefail
linux=${1:?usage: both_programs.sh LINUX-ENTER-SCORE WINDOWS-ENTER-SCORE.EXE WINE-PREFIX}
windows=${2:?} prefix=${3:?}
me=both_programs
export wait_seconds=120
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# shellcheck source=../harness.sh
. "$root/tests/harness.sh"
cleanup_more() { WINEPREFIX=$prefix wineserver -k 2>/dev/null; }

# The one file: the Windows build's %APPDATA%\pelmora.ini inside the prefix (Wine sets
# %APPDATA% itself), which the Linux build is pointed at. Wine shows the host's root as Z:.
"$root/cmake/wine-run" --prefix "$prefix" cmd /c exit >/dev/null 2>&1 || true
config="$prefix/drive_c/users/$(id -un)/AppData/Roaming"
[ -d "$config" ] || fail "no %APPDATA% folder in the prefix at $config"
export XDG_CONFIG_HOME=$config
winpath() { echo "Z:${1//\//\\}"; }

# The section's ranks as "moves name" lines.
table() {
  awk '/^\[/ { inside = ($0 == "[3x1]"); next }
       inside && /^Time/ { split($0, kv, "="); t[substr(kv[1], 5)] = kv[2] }
       inside && /^Name/ { split($0, kv, "="); n[substr(kv[1], 5)] = kv[2] }
       END { for (i = 0; i < 10 && (i in t) && t[i] != 0; i++) print t[i], n[i] }' "$1"
}

old=$'2 O0\n4 O1\n6 O2\n8 O3\n10 O4'
for round in $(seq 1 40); do
  {
    printf '[Pelmora]\nWidth=3\nHeight=1\n[3x1]\n'
    i=0
    while read -r t n; do printf 'Time%d=%s\nName%d=%s\n' "$i" "$t" "$i" "$n"; i=$((i + 1)); done <<<"$old"
  } >"$config/pelmora.ini"
  rm -f "$work"/go "$work"/ready-*
  "$linux" "$work/ready-l" "$work/go" "L$round" 5 >"$work/linux.out" 2>"$work/linux.log" &
  lpid=$!
  "$root/cmake/wine-run" --prefix "$prefix" "$windows" \
    "$(winpath "$work/ready-w")" "$(winpath "$work/go")" "W$round" 7 >"$work/windows.out" \
    2>"$work/windows.log" &
  wpid=$!
  both_ready() { [ -e "$work/ready-l" ] && [ -e "$work/ready-w" ]; }
  wait_for "round $round: both programs to be ready" both_ready
  touch "$work/go"
  wait "$lpid" || fail "round $round: the Linux entry failed"
  wait "$wpid" || fail "round $round: the Windows entry failed"
  final=$(table "$config/pelmora.ini")
  for side in linux windows; do
    shown=$(tr -d '\r' <"$work/$side.out")
    [ -n "$shown" ] || fail "round $round: the $side list showed nothing"
    while read -r entry; do
      grep -qxF "$entry" <<<"$final" ||
        fail "round $round: the $side list showed \"$entry\", which the file lost:"$'\n'"$final"
    done <<<"$shown"
  done
  expected=$(printf '%s\n5 L%d\n7 W%d\n' "$old" "$round" "$round" | sort -n -s -k1,1)
  [ "$final" = "$expected" ] || fail "round $round: the table reads"$'\n'"$final"
done
rm -f "$config/pelmora.ini"
echo "$me: 40 rounds, every result a list showed is in the file"
