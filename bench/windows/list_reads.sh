#!/usr/bin/env bash
# The high-score list's profile reads under Wine, for one or two Windows builds (say, before
# and after a change): milliseconds per list of each, and the ratio of the first to the second.
# Each runs in a Wine prefix and %APPDATA% of its own. Usage:
#   bench/windows/list_reads.sh PROFILE_LIST_READS.EXE [OTHER.EXE] [LISTS]
set -euo pipefail
first=${1:?usage: list_reads.sh PROFILE_LIST_READS.EXE [OTHER.EXE] [LISTS]}
second=${2:-}
lists=${3:-50}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

measure() {
  local exe=$1 prefix=$work/prefix-$2
  mkdir -p "$work/appdata-$2"
  WINEPREFIX=$prefix WINEDEBUG=-all wineboot --init >/dev/null 2>&1 || true
  WINEPREFIX=$prefix WINEDEBUG=-all APPDATA="Z:${work//\//\\}\\appdata-$2" \
    wine "$exe" "$lists" 2>/dev/null | tr -d '\r'
  WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
}
a=$(measure "$first" a)
echo "$first: $a"
if [ -n "$second" ]; then
  b=$(measure "$second" b)
  echo "$second: $b"
  awk -v a="${a%% *}" -v b="${b%% *}" 'BEGIN { printf "ratio %.1f\n", a / b }'
fi
