#!/usr/bin/env bash
# Renders manual pages with man -l as a reader's terminal shows them (80 columns, each in its
# locale: a Japanese page under ja_JP.UTF-8, compiled into a temporary folder for this check)
# and wants no formatter warning and, in a Japanese page, no space between two Japanese
# characters: Japanese is written without spaces, and a source line's end must not put one.
# Usage: manual_pages.sh [--lang LOCALE] PAGE... (the locale of the pages that follow;
# C.UTF-8 until one is named)
set -euo pipefail
export LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "manual_pages: $*" >&2
  exit 1
}

lang=C.UTF-8
# A Japanese character: kana, kanji, the ideographic punctuation and the full-width forms.
japanese='[\p{Hiragana}\p{Katakana}\p{Han}\x{3000}-\x{303F}\x{30FC}\x{FF01}-\x{FF60}]'
while [ $# -gt 0 ]; do
  if [ "$1" = --lang ]; then
    lang=${2:?--lang needs a locale}
    shift 2
    continue
  fi
  page=$1
  shift
  [ -f "$page" ] || fail "no manual page $page"
  if [ "$lang" != C.UTF-8 ] && [ ! -d "$work/locale/$lang" ]; then
    mkdir -p "$work/locale"
    localedef -i "${lang%%.*}" -f UTF-8 "$work/locale/$lang" >"$work/localedef.log" 2>&1 ||
      fail "localedef $lang: $(tail -n 3 "$work/localedef.log")"
  fi
  out=$(env -u LC_ALL -u LANGUAGE LOCPATH="$work/locale" LANG="$lang" MANWIDTH=80 \
    man --warnings -l "$page" 2>"$work/warnings") || fail "man -l $page (LANG=$lang)"
  [ ! -s "$work/warnings" ] || fail "man -l $page (LANG=$lang) warns: $(cat "$work/warnings")"
  [ -n "$out" ] || fail "man -l $page (LANG=$lang) shows nothing"
  if [ "${lang%%_*}" = ja ]; then
    # The locale the page was shown in, to make sure it was not read as bytes.
    grep -qP "$japanese" <<<"$out" || fail "man -l $page (LANG=$lang) shows no Japanese text"
    if stray=$(grep -nP "$japanese +$japanese" <<<"$out"); then
      fail "man -l $page (LANG=$lang) puts spaces inside Japanese text:"$'\n'"$stray"
    fi
  fi
  echo "man -l $page (LANG=$lang): $(wc -l <<<"$out") lines, no warnings"
done
