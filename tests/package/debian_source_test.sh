#!/bin/sh
# The Debian source package (debian/) as a distribution takes it: built from a checkout that has
# build folders in it (none of them may go into the source package), then the binary package
# built from the unpacked source package; lintian (every tag, pedantic ones too) with no error
# or warning on either; the same files as the CPack package (tools/build-deb.sh, built by the
# test package.deb: CPACK_DEB); and the autopkgtest (debian/tests) on the installed package.
# Usage: debian_source_test.sh SOURCE_DIR SCRATCH_DIR CPACK_BUILD_DIR
set -eu
source=$1 scratch=$2 cpack_build=$3

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
for tool in dpkg-buildpackage dpkg-source dh lintian; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed (sh tools/deps.sh package)"
done
rm -rf "$scratch"
mkdir -p "$scratch"

# A source package from a tree with build folders in it: dpkg-source leaves them out.
tree=$scratch/checkout/vondrelix
sh "$source/tools/package.sh" tarball "$scratch" >/dev/null
mkdir -p "$scratch/checkout"
tar -xzf "$scratch"/vondrelix-*.tar.gz -C "$scratch/checkout"
mv "$scratch"/checkout/vondrelix-* "$tree"
for folder in build/linux build-deb obj-x86_64-linux-gnu; do
  mkdir -p "$tree/$folder"
  echo "a build's file" >"$tree/$folder/left-over.o"
done
(cd "$tree" && dpkg-source -b .) >"$scratch/dpkg-source.log" 2>&1 ||
  { cat "$scratch/dpkg-source.log" >&2; fail "dpkg-source -b"; }
tar -tf "$scratch"/checkout/vondrelix_*.tar.xz >"$scratch/source-files"
! grep -e 'left-over' "$scratch/source-files" || fail "build folders went into the source package"
grep -qx 'vondrelix/debian/rules' "$scratch/source-files" || fail "no debian/rules in the source"
grep -qx 'vondrelix/tools/build-deb.sh' "$scratch/source-files" ||
  fail "a source file named build-* was left out"

# The source package and the binary package built from it, as tools/package.sh deb does.
sh "$source/tools/package.sh" deb "$scratch/deb" >"$scratch/package.log" 2>&1 ||
  { cat "$scratch/package.log" >&2; fail "tools/package.sh deb"; }
dsc=$(sed -n 1p "$scratch/package.log")
deb=$(sed -n 2p "$scratch/package.log")
[ -f "$dsc" ] && [ -f "$deb" ] || fail "no source or binary package: $(cat "$scratch/package.log")"
[ "$(dpkg-deb -f "$deb" Package)" = vondrelix ] || fail "$deb is not the vondrelix package"

lintian -EvIL +pedantic "$dsc" "$deb" >"$scratch/lintian.log" 2>&1 ||
  { cat "$scratch/lintian.log" >&2; fail "lintian ended with an error"; }
grep -v -e '^N: ' -e '^running with root privileges is not recommended!$' "$scratch/lintian.log" ||
  true
! grep -q -e '^[EW]: ' -e '^.: [^ ]*: hardening-' "$scratch/lintian.log" ||
  fail "lintian: errors or warnings on $dsc or $deb"
# Every override still answers a tag: none left over from an earlier state.
! grep -q 'unused-override' "$scratch/lintian.log" || fail "lintian: an override no longer used"

# The same files, at the same places, as the CPack package.
cpack_deb=$(ls "$cpack_build"/vondrelix_*.deb 2>/dev/null | head -n 1)
[ -f "$cpack_deb" ] || fail "no CPack package in $cpack_build (the test package.deb builds it)"
dpkg-deb -c "$deb" | awk '{print $6}' | grep -vx './' | sort >"$scratch/debhelper-files"
dpkg-deb -c "$cpack_deb" | awk '{print $6}' | grep -vx './' | sort >"$scratch/cpack-files"
diff -u "$scratch/cpack-files" "$scratch/debhelper-files" ||
  fail "the debhelper package's files differ from the CPack package's (- CPack, + debhelper)"
[ "$(dpkg-deb -f "$deb" Version)" = "$(dpkg-deb -f "$cpack_deb" Version)" ] ||
  fail "the two packages' versions differ"

# The autopkgtest: with autopkgtest's null server as root (it installs the package on this
# machine), else the test script itself against the unpacked package.
if [ "$(id -u)" -eq 0 ] && command -v autopkgtest >/dev/null 2>&1; then
  # The machine is left as it was: the package goes again unless it was installed before.
  if ! dpkg-query -W -f '${Status}' vondrelix 2>/dev/null | grep -q 'ok installed'; then
    trap 'dpkg --purge vondrelix >/dev/null 2>&1 || true' EXIT
  fi
  autopkgtest --output-dir "$scratch/autopkgtest" "$deb" "$scratch/deb/unpacked/" -- null \
    >"$scratch/autopkgtest.log" 2>&1 || { tail -n 60 "$scratch/autopkgtest.log" >&2; fail "autopkgtest"; }
  grep -E '^play +PASS' "$scratch/autopkgtest.log" || { cat "$scratch/autopkgtest.log" >&2; fail "autopkgtest: play did not pass"; }
else
  echo "autopkgtest needs root here: debian/tests/play runs against the unpacked package"
  dpkg-deb -x "$deb" "$scratch/root"
  mkdir -p "$scratch/play"
  PATH="$scratch/root/usr/games:$PATH" AUTOPKGTEST_TMP=$scratch/play sh "$source/debian/tests/play" ||
    fail "debian/tests/play"
fi
echo "$dsc and $deb: lintian clean, the CPack package's files, the autopkgtest passes"
