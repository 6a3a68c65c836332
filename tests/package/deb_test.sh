#!/bin/sh
# Builds the Debian package as tools/build-deb.sh does and checks it as Debian would: lintian
# (every tag shown, pedantic ones too) with no error, no warning and no hardening tag; the
# program in /usr/games, hardened; dependencies from the libraries really linked; the changelog
# naming the package's version; the unpacked game finding its sounds when started from /.
# Usage: deb_test.sh SOURCE_DIR SCRATCH_DIR
set -eu
source=$1 scratch=$2

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
for tool in lintian dpkg-deb dpkg-buildflags dpkg-shlibdeps readelf; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed (sh tools/deps.sh test)"
done

mkdir -p "$scratch"
sh "$source/tools/build-deb.sh" "$scratch/build" >"$scratch/build.log" 2>&1 ||
  { tail -n 40 "$scratch/build.log" >&2; fail "tools/build-deb.sh"; }
deb=$(tail -n 1 "$scratch/build.log")
[ -f "$deb" ] || fail "no package: $deb"

lintian -EvIL +pedantic "$deb" >"$scratch/lintian.log" 2>&1 ||
  { cat "$scratch/lintian.log" >&2; fail "lintian ended with an error"; }
grep -v -e '^N: ' -e '^running with root privileges is not recommended!$' "$scratch/lintian.log" ||
  true
if grep -q -e '^[EW]: ' -e '^.: [^ ]*: hardening-' "$scratch/lintian.log"; then
  fail "lintian: errors, warnings or missing hardening in $deb"
fi

root=$scratch/root
rm -rf "$root"
mkdir -p "$root"
dpkg-deb -x "$deb" "$root"
game=$root/usr/games/vondrelix
[ -x "$game" ] || fail "the package has no /usr/games/vondrelix"
[ ! -e "$root/usr/bin" ] || fail "the package installs into /usr/bin"

# Hardening as Debian's flags give it: a position-independent executable, relocations read-only
# and bound at start, stack protector and fortified calls.
readelf -h "$game" | grep -q 'Type: *DYN' || fail "not a position-independent executable"
readelf -d "$game" | grep -q 'FLAGS_1.*NOW.*PIE' || fail "not linked with -z now and -pie"
readelf -lW "$game" | grep -q GNU_RELRO || fail "not linked with -z relro"
readelf --dyn-syms -W "$game" >"$scratch/symbols"
grep -q '__stack_chk_fail' "$scratch/symbols" || fail "no stack protector"
grep -q '__[a-z]*_chk' "$scratch/symbols" || fail "no fortified calls"

# Dependencies come from dpkg-shlibdeps: the SDL libraries the game links, nothing it does not.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for library in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libc6; do
  echo "$depends" | grep -q "$library (>= " || fail "Depends lacks a versioned $library"
done
case $depends in *zlib1g*) fail "Depends names zlib1g, which the game does not link" ;; esac

version=$(dpkg-deb -f "$deb" Version)
top=$(gzip -dc "$root/usr/share/doc/vondrelix/changelog.gz" | head -n 1)
[ "$top" = "vondrelix ($version) unstable; urgency=medium" ] ||
  fail "the changelog's latest entry is not version $version: $top"
# Unpacked anywhere, the game finds its sounds in the package's data folder from any folder.
help=$(cd / && "$game" --help) || fail "vondrelix --help"
echo "$help" | grep -qxF "  $root/usr/share/vondrelix" ||
  { echo "$help" >&2; fail "--help does not name the package's data folder"; }
. "$(dirname "$0")/play.sh"
play_from "$game" / "$scratch/from-root"
echo "$deb: lintian clean, hardened, installs /usr/games/vondrelix"
