#!/usr/bin/env bash
# Installs the build into a prefix other than the configured one, puts the help lookup probe
# beside the installed program and wants it to find the installed help document; without the
# document it wants the message to name the folders searched.
# Usage: help_lookup.sh BUILD-DIR PROBE BINDIR DATADIR   (BINDIR, DATADIR relative to the prefix)
set -euo pipefail
build=${1:?usage}
probe=${2:?usage}
bindir=${3:?usage}
datadir=${4:?usage}

me=help_lookup
# shellcheck source=../harness.sh
. "$(dirname "${BASH_SOURCE[0]}")/../harness.sh"

prefix="$work/elsewhere"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  fail "cmake --install --prefix $prefix"
document="$prefix/$datadir/pelmora.html"
[ -f "$document" ] || fail "the install put no help document at $document"
cp "$probe" "$prefix/$bindir/"
installed="$prefix/$bindir/$(basename "$probe")"

found=$("$installed") || fail "the installed tree's help was not found: $found"
[ "$found" = "$document" ] || fail "found $found, not $document"
echo "found $found"

rm "$document"
status=0
said=$("$installed") || status=$?
[ "$status" = 1 ] || fail "without the document the probe ended with $status: $said"
for folder in "$prefix/$bindir" "$prefix/$datadir"; do
  grep -qxF "  $folder" <<<"$said" || fail "the message does not name $folder: $said"
done
echo "without it: $said"
