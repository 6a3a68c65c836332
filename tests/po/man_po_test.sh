#!/bin/sh
# The manual page's translation in one language against data/vondrelix.6 as it is now: every
# paragraph of a fresh po4a extraction translated and none fuzzy, po/man/vondrelix.6.pot up to
# date, and the page po4a writes from it a manual page man reads without a warning.
# Usage: man_po_test.sh SOURCE_DIR LANG
set -eu
src=$1
lang=$2
po=$src/po/man/$lang.po
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
po4a-updatepo --format man --master "$src/data/vondrelix.6" --master-charset UTF-8 \
  --po "$tmp/fresh.pot" >/dev/null 2>&1
if ! msgcmp "$po" "$tmp/fresh.pot" 2>"$tmp/cmp"; then
  echo "po/man/$lang.po lacks translations of data/vondrelix.6 (po4a po/man/po4a.cfg):" >&2
  cat "$tmp/cmp" >&2
  exit 1
fi
msgfmt --check --statistics -o /dev/null "$po" 2>"$tmp/stats"
cat "$tmp/stats"
if grep -q 'fuzzy\|untranslated' "$tmp/stats"; then
  echo "po/man/$lang.po has fuzzy or untranslated messages" >&2
  exit 1
fi
if ! msgcmp --use-untranslated "$src/po/man/vondrelix.6.pot" "$tmp/fresh.pot" 2>/dev/null ||
  ! msgcmp --use-untranslated "$tmp/fresh.pot" "$src/po/man/vondrelix.6.pot" 2>/dev/null; then
  echo "po/man/vondrelix.6.pot is out of date: po4a po/man/po4a.cfg" >&2
  exit 1
fi
mkdir "$tmp/out"
(cd "$src" && po4a --no-update --destdir "$tmp/out" po/man/po4a.cfg >/dev/null)
page=$tmp/out/man/$lang/vondrelix.6
[ -s "$page" ] || { echo "po4a wrote no $lang page" >&2; exit 1; }
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" >"$tmp/page.txt" 2>"$tmp/warnings"
if [ -s "$tmp/warnings" ]; then
  echo "man warns on the $lang page:" >&2
  cat "$tmp/warnings" >&2
  exit 1
fi
# Translated, not the English page again.
if grep -q 'The game starts full screen' "$tmp/page.txt"; then
  echo "the $lang page is still English" >&2
  exit 1
fi
