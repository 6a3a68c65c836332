#!/bin/sh
# A language's .po against the texts as the sources have them now: every msgid of a fresh
# extraction translated, none fuzzy, the directives kept (msgfmt --check), and po/vondrelix.pot
# itself up to date (the "pot" target was run after the texts changed).
# Usage: po_test.sh SOURCE_DIR LANG
set -eu
src=$1
lang=$2
po=$src/po/$lang.po
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
sh "$src/po/extract.sh" "$src" "$tmp/fresh.pot" 2>/dev/null
# Every msgid of the sources, translated and not fuzzy, in the .po.
if ! msgcmp "$po" "$tmp/fresh.pot" 2>"$tmp/cmp"; then
  echo "po/$lang.po lacks translations of texts the sources have:" >&2
  cat "$tmp/cmp" >&2
  exit 1
fi
msgfmt --check --statistics -o /dev/null "$po" 2>"$tmp/stats"
cat "$tmp/stats"
if grep -q 'fuzzy\|untranslated' "$tmp/stats"; then
  echo "po/$lang.po has fuzzy or untranslated messages" >&2
  exit 1
fi
# The committed template: the same msgids as the sources, both ways.
if ! msgcmp --use-untranslated "$src/po/vondrelix.pot" "$tmp/fresh.pot" 2>"$tmp/cmp" ||
  ! msgcmp --use-untranslated "$tmp/fresh.pot" "$src/po/vondrelix.pot" 2>>"$tmp/cmp"; then
  echo "po/vondrelix.pot is out of date: cmake --build BUILD --target pot" >&2
  cat "$tmp/cmp" >&2
  exit 1
fi
