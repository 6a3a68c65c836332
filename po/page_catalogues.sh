#!/bin/sh
# The browser page's catalogues as one JSON object, {"cs": {msgid: msgstr, ...}, ...}: every
# language of po/LINGUAS cut down to the page's own texts, for cmake/web-page.cmake to build
# into the page (which shows its messages even when the game's files fail to load).
# Usage: page_catalogues.sh SOURCE_DIR OUTPUT
set -eu
src=$1
out=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
python3 "$src/po/page_texts.py" "$src/platform/web/shell.html" "$tmp/page.js"
xgettext --language=JavaScript --from-code=UTF-8 --keyword= --keyword=_ --keyword=_f \
  -o "$tmp/page.pot" "$tmp/page.js"
languages=$(grep -v '^#' "$src/po/LINGUAS")
for lang in $languages; do
  msgmerge --quiet --no-fuzzy-matching -o "$tmp/$lang.po" "$src/po/$lang.po" "$tmp/page.pot"
  msgfmt --check -o "$tmp/$lang.mo" "$tmp/$lang.po"
done
python3 - "$tmp" "$out" $languages <<'PY'
import gettext, json, sys
folder, out, languages = sys.argv[1], sys.argv[2], sys.argv[3:]
catalogues = {}
for lang in languages:
    with open("%s/%s.mo" % (folder, lang), "rb") as f:
        texts = gettext.GNUTranslations(f)._catalog
    catalogues[lang] = {k: v for k, v in sorted(texts.items()) if k and v}
# "</" and the like cannot end the page's script early: every "<" is escaped.
text = json.dumps(catalogues, ensure_ascii=False, sort_keys=True).replace("<", "\\u003c")
open(out, "w", encoding="utf-8").write(text)
PY
