#!/bin/sh
# The shipped program holds no test machinery: none of the testing library's symbols and no
# test hook of the platform's seam. Usage: program_symbols.sh <program>
set -eu
program=$1
# A program whose symbols cannot be read shows nothing, so it fails rather than passes.
symbols=$(nm -C "$program") || { echo "nm cannot read $program" >&2; exit 1; }
[ -n "$symbols" ] || { echo "no symbols in $program" >&2; exit 1; }
found=$(printf '%s\n' "$symbols" | grep -E 'testing_platform|ResetForTests' || true)
if [ -n "$found" ]; then
  echo "test machinery in $program:" >&2
  printf '%s\n' "$found" >&2
  exit 1
fi
