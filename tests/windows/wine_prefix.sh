#!/bin/sh
# Makes the Wine prefix the Windows tests copy (about ten seconds), once per build folder; with no
# prompts to install Mono or Gecko, which nothing here needs.
# Usage: wine_prefix.sh FOLDER
set -eu
prefix=$1
[ -f "$prefix/system.reg" ] && exit 0
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine) || { echo "SKIP: Wine is not installed"; exit 77; }
rm -rf "$prefix" "$prefix.home"
mkdir -p "$prefix.home"
# A home of its own: Wine links the prefix's Pictures and Documents to the home's folders.
HOME="$prefix.home" WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG=-all \
  WINEDLLOVERRIDES="mscoree,mshtml=" "$wine" wineboot --init >/dev/null 2>&1
WINEPREFIX="$prefix" wineserver -w
[ -f "$prefix/system.reg" ] || { echo "FAIL: wineboot made no prefix"; exit 1; }
echo "made the Wine prefix $prefix"
