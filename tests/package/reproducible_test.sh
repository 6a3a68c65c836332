#!/bin/sh
# Builds the Debian binary package a second time from the same source package, with another
# build path (deeper, another folder name), another time zone, locale and umask, the clock a year
# and a half ahead when faketime is here, and the build on three jobs in place of two: the two
# packages must be the same bytes (cmp; diffoscope shows how they differ where it is installed).
# The first package is FIRST_DEB (the test package.debian built it) from its source package.
# Usage: reproducible_test.sh SOURCE_DIR SCRATCH_DIR FIRST_DEB_DIR
set -eu
source=$1 scratch=$2 first=$3

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
dsc=$(ls "$first"/vondrelix_*.dsc 2>/dev/null | head -n 1)
deb=$(ls "$first"/vondrelix_*_*.deb 2>/dev/null | head -n 1)
[ -f "$dsc" ] && [ -f "$deb" ] || fail "no first build in $first (the test package.debian makes it)"
rm -rf "$scratch"
tree=$scratch/another/path/for/the/second/build/vondrelix-again
mkdir -p "$(dirname "$tree")"
dpkg-source -x "$dsc" "$tree" >"$scratch/unpack.log" 2>&1 || { cat "$scratch/unpack.log" >&2; fail "dpkg-source -x"; }

clock=""
if command -v faketime >/dev/null 2>&1; then
  clock="faketime -f +550d"
else
  echo "faketime is not installed: the second build runs at today's time"
fi
(
  cd "$tree"
  umask 0002
  # shellcheck disable=SC2086
  env TZ=Pacific/Kiritimati LANG=C.UTF-8 LC_ALL=C.UTF-8 LANGUAGE=cs DEB_BUILD_OPTIONS=parallel=3 \
    $clock dpkg-buildpackage -us -uc -b
) >"$scratch/build.log" 2>&1 || { tail -n 40 "$scratch/build.log" >&2; fail "the second build"; }
second=$(ls "$scratch"/another/path/for/the/second/build/vondrelix_*_*.deb | head -n 1)
echo "first:  $deb"
echo "second: $second"
if ! cmp "$deb" "$second"; then
  if command -v diffoscope >/dev/null 2>&1; then
    diffoscope --text "$scratch/diffoscope.txt" "$deb" "$second" || true
    head -n 80 "$scratch/diffoscope.txt" >&2
  fi
  fail "the two builds differ"
fi
echo "the same bytes from two builds ($(wc -c <"$deb") bytes)"
