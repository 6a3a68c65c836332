#!/bin/sh
# The resources of the zip's Vondrelix.exe read back with icoutils' wrestool: the manifest (per-
# monitor DPI awareness, the UTF-8 code page, the supported systems, common controls 6, no
# administrator), the version fields from the project's version, and the icon at the seven sizes
# Windows shows, 32 bits with alpha, the 256-pixel one PNG-compressed; and the zip's README.txt.
# Usage: resources_test.sh ZIP VERSION. Exit status 77 means skipped.
set -u
zip=$1
version=$2

. "$(dirname "$0")/../e2e/common.sh"

need_tools wrestool icotool iconv identify od
[ -f "$zip" ] || fail "no $zip: build it first (cpack in the build folder, or tools/windows.sh build)"
begin_work
cd "$work" || fail "no work folder"
cmake -E tar xf "$zip" || fail "cannot unpack $zip"
exe=$(basename "$zip" .zip)/Vondrelix.exe
[ -f "$exe" ] || fail "no $exe in the zip"

# Manifest (type 24, id 1, as the loader looks for it).
wrestool -x --raw --type=24 --name=1 "$exe" >manifest.xml 2>/dev/null
[ -s manifest.xml ] || fail "no manifest resource 1"
for text in '<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2' \
  '<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true/pm</dpiAware>' \
  '<activeCodePage xmlns="http://schemas.microsoft.com/SMI/2019/WindowsSettings">UTF-8</activeCodePage>' \
  '<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>' \
  'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' \
  '<requestedExecutionLevel level="asInvoker"'; do
  grep -qF "$text" manifest.xml || fail "the manifest lacks $text"
done
# Well-formed XML, or the system refuses to start the program.
if command -v python3 >/dev/null; then
  python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' manifest.xml ||
    fail "the manifest is not well-formed XML"
fi

# Version (type 16): the strings are UTF-16; the fixed part holds the version as numbers.
wrestool -x --raw --type=16 "$exe" >version.res 2>/dev/null
[ -s version.res ] || fail "no version resource"
iconv -f UTF-16LE -t UTF-8 version.res 2>/dev/null | tr -c '[:print:]' '\n' | grep -v '^$' >version.txt
field() { awk -v k="$1" '$0 == k { getline; print; exit }' version.txt; }
for pair in "ProductName=Vondrelix" "FileVersion=$version" "ProductVersion=$version" \
  "OriginalFilename=Vondrelix.exe" "FileDescription=Vondrelix, an arcade game"; do
  got=$(field "${pair%%=*}")
  [ "$got" = "${pair#*=}" ] || fail "${pair%%=*} is \"$got\", not \"${pair#*=}\""
done
case $(field LegalCopyright) in
  *Copyright*MIT*) ;;
  *) fail "LegalCopyright is \"$(field LegalCopyright)\", not the MIT copyright" ;;
esac
# VS_FIXEDFILEINFO after its signature 0xFEEF04BD: the file version's two 32-bit halves.
fixed=$(od -An -v -tx1 version.res | tr -d ' \n' | sed -n 's/.*bd04effe\(.\{24\}\).*/\1/p')
IFS=. read -r major minor patch <<EOV
$version
EOV
le16() { printf '%02x%02x' $(($1 & 255)) $(($1 >> 8)); }
expected="00000100$(le16 "$minor")$(le16 "$major")0000$(le16 "$patch")"
[ "$fixed" = "$expected" ] || fail "the fixed file version is $fixed, not $expected"

# The icon group, as one .ico, and each image's own resource.
wrestool -x --type=14 "$exe" >icon.ico 2>/dev/null
[ -s icon.ico ] || fail "no icon group"
icotool -l icon.ico >icons.txt || fail "the icon group does not read as an icon"
for size in 16 24 32 48 64 128 256; do
  grep -q -- "--width=$size --height=$size --bit-depth=32 --palette-size=0" icons.txt ||
    fail "no 32-bit ${size}-pixel image in the icon: $(cat icons.txt)"
done
[ "$(wc -l <icons.txt)" -eq 7 ] || fail "the icon holds $(wc -l <icons.txt) images, not 7"
pngs=""
for id in $(wrestool -l --type=3 "$exe" | sed -n 's/.*--name=\([0-9]*\) .*/\1/p'); do
  magic=$(wrestool -x --raw --type=3 --name="$id" "$exe" | head -c 8 | od -An -tx1 | tr -d ' ')
  [ "$magic" = 89504e470d0a1a0a ] && pngs="$pngs $id"
done
[ "$(echo $pngs | wc -w)" -eq 1 ] || fail "PNG images among the icons:$pngs, expected one"
wrestool -x --raw --type=3 --name="$(echo $pngs)" "$exe" >big.png
[ "$(identify -format '%wx%h' big.png 2>/dev/null || file big.png)" = 256x256 ] ||
  fail "the PNG image is not the 256-pixel one"
# The window class takes the first icon group of the program: there is only this one.
[ "$(wrestool -l --type=14 "$exe" | wc -l)" -eq 1 ] || fail "more than one icon group"

# The texts beside it, with Windows line ends for Notepad, telling today's game.
readme=$(dirname "$exe")/README.txt
for f in "$readme" "$(dirname "$exe")/LICENSE"; do
  [ -s "$f" ] || fail "no $f in the zip"
  [ "$(grep -c "$(printf '\r')\$" "$f")" -eq "$(wc -l <"$f")" ] || fail "$f has lines without CR LF"
done
for text in "Vondrelix $version for Windows" "vondrelix-$version-setup.exe" \
  "vondrelix-$version-win64.zip" "--window" "--integer-scale" "--no-sound" "Gamepads" \
  '%APPDATA%\Vondrelix\settings.ini' "Pictures folder" "Uninstall.exe /S"; do
  grep -qF -- "$text" "$readme" || fail "README.txt does not say \"$text\""
done
! grep -q "starts full screen at 640 x 480" "$readme" || fail "README.txt tells of the old screen"
echo "resources: manifest (PerMonitorV2, UTF-8), version $version, icon at 7 sizes, 256 as PNG;" \
  "README.txt and LICENSE in CR LF"
