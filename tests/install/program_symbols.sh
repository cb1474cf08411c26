#!/usr/bin/env bash
# The shipped programs hold no test machinery: no symbol of a testing library or of test
# support, and, where the program carries debug information, no code compiled from a test
# source. Usage: program_symbols.sh PROGRAM...   (pelmora, and pelmora.exe when it is given)
set -euo pipefail
me=program_symbols
# shellcheck source=../harness.sh
. "$(dirname "${BASH_SOURCE[0]}")/../harness.sh"
(($# > 0)) || fail "usage: program_symbols.sh PROGRAM..."

# What test machinery is called, matched against the demangled names of every symbol: a
# name part that is the word Test or Tests (ResetForTests, TestHook) and the namespaces of
# the libraries and supports that only tests link.
symbol_patterns=(
  '(^|[^[:alnum:]_])(testing|gtest|gmock)(::|_)' # GoogleTest and GoogleMock
  'GTEST|GMOCK'
  '(^|[^[:alnum:]_])testing_platform::' # the platform's testing library and its drivers
  '(^|[^[:alnum:]_])headless::'         # the headless backend
  '(^|[^[:alnum:]_])(storetest|recording)::' # the stores' and the profile's test support
  '(^|[^[:alnum:]_])(ConfigFolder|g_afterCall)([^[:alnum:]_]|$)' # fixtures, recorded calls
  '([[:lower:][:digit:]]|(^|[^[:alnum:]_]))Tests?([^[:lower:]]|$)'
)
# Where test code lives, matched against the source file of every compilation unit.
source_pattern='(^|/)tests/|_test(_support|_child)?\.cpp$|(^|/)testing[^/]*\.cpp$|(^|/)headless[^/]*\.cpp$'

for program in "$@"; do
  [ -f "$program" ] || fail "no program at $program"
  nm="nm"
  case $(file -b "$program") in
  PE32*) nm=x86_64-w64-mingw32-nm ;;
  esac
  command -v "$nm" >/dev/null || fail "$nm is not installed"
  # A program whose symbols cannot be read shows nothing, so it fails rather than passes.
  # Symbols of sections (.text$..., .pdata$...) carry mangled names, which read as anything.
  symbols=$("$nm" -C "$program" | awk '{ $1 = ""; $2 = ""; sub(/^ +/, "") } !/^\./') ||
    fail "$nm cannot read $program"
  [ -n "$symbols" ] || fail "no symbols in $program"
  for pattern in "${symbol_patterns[@]}"; do
    found=$(grep -E "$pattern" <<<"$symbols" | head -n 20 || true)
    [ -z "$found" ] || fail "test machinery in $program (symbols matching $pattern):"$'\n'"$found"
  done
  units=$(readelf --debug-dump=info --dwarf-depth=1 "$program" 2>/dev/null |
    awk '/DW_TAG_compile_unit/ { unit = 1 } unit && /DW_AT_name/ { print $NF; unit = 0 }' || true)
  if [ -n "$units" ]; then
    found=$(grep -E "$source_pattern" <<<"$units" || true)
    [ -z "$found" ] || fail "test sources compiled into $program:"$'\n'"$found"
  fi
  echo "$me: $program: $(wc -l <<<"$symbols") symbols, $(grep -c . <<<"$units" || true)" \
    "compilation units with debug information; no test machinery"
done
