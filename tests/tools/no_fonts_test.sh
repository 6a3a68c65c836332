#!/bin/sh
# The level banner on a system without fonts: with fontconfig finding no face at all, the runner
# draws the banner frame in the face built into the program, exactly as when fontconfig's only
# face is the DejaVu Sans file it was built from.
# Usage: no_fonts_test.sh REPLAY KEYS FONT_FILE
set -eu
replay=$1
keys=$2
face=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -f "$face" ] || { echo "SKIP: $face is gone since the build"; exit 77; }

mkdir "$work/fonts"
cp "$face" "$work/fonts/"
printf '<?xml version="1.0"?>\n<fontconfig><dir>%s</dir><cachedir>%s</cachedir></fontconfig>\n' \
  "$work/fonts" "$work/cache" >"$work/one-face.conf"
printf '<?xml version="1.0"?>\n<fontconfig><cachedir>%s</cachedir></fontconfig>\n' \
  "$work/cache" >"$work/no-face.conf"

for conf in one-face no-face; do
  FONTCONFIG_FILE="$work/$conf.conf" "$replay" --seed 1 --frames 585 --keys "$keys" \
    --png 585:"$work/$conf.png" >/dev/null
done
cmp -s "$work/one-face.png" "$work/no-face.png" ||
  fail "the banner frame without fonts differs from the one drawn in DejaVu Sans"
# The banner's place, between the sun and the sea, holds black letters.
if command -v convert >/dev/null; then
  white=$(convert "$work/no-face.png" -crop 150x30+240+222 +repage -fill white +opaque black \
    -format '%[fx:mean]' info:)
  [ "$white" != 1 ] || fail "no letters where the banner stands"
fi
echo "no fonts: banner drawn"
