#!/bin/sh
# Writes the template of every text the port added (not the original game's: game/ and sound/
# are never read) to OUTPUT: the program's, the browser page's, the menu entry's and the
# AppStream entry's.
# Usage: extract.sh SOURCE_DIR OUTPUT
set -eu
src=$1
out=$2
cd "$src"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# Tr and TrFormat translate where a text is shown, N_ marks it where it is defined; TrFormat's
# directives are C's, so msgfmt --check holds a translation to them.
xgettext --language=C++ --from-code=UTF-8 --keyword= --keyword=Tr --keyword=TrFormat \
  --keyword=N_ --flag=TrFormat:1:c-format --add-comments=TRANSLATORS: --sort-by-file \
  --package-name=vondrelix --msgid-bugs-address=https://vondrelix.github.io --copyright-holder="The Vondrelix developers" \
  -o "$tmp/program.pot" \
  port/actions.h port/comforts.cpp port/menu.cpp port/options.cpp port/volumes.cpp \
  platform/startup.cpp \
  tools/replay.cpp
# The page's texts through _() and _f(), with %1$s and the like for what they hold.
mkdir -p "$tmp/platform/web"
python3 po/page_texts.py platform/web/shell.html "$tmp/platform/web/shell.html.js"
(cd "$tmp" && xgettext --language=JavaScript --from-code=UTF-8 --keyword= --keyword=_ \
  --keyword=_f --add-comments=TRANSLATORS: -o page.pot platform/web/shell.html.js)
xgettext --language=Desktop --keyword= --keyword=Name --keyword=GenericName --keyword=Comment \
  --keyword=Keywords -o "$tmp/desktop.pot" data/io.github.vondrelix.Vondrelix.desktop.in
xgettext --its=/usr/share/gettext/its/metainfo.its -o "$tmp/metainfo.pot" \
  data/io.github.vondrelix.Vondrelix.metainfo.xml.in
msgcat --use-first -o "$out" "$tmp/program.pot" "$tmp/page.pot" "$tmp/desktop.pot" \
  "$tmp/metainfo.pot"
