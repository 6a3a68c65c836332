#!/bin/sh
# The Arch package (packaging/arch/PKGBUILD) built with makepkg from a tarball of the checkout,
# then its files listed (pacman -Qlp) and checked: the program in /usr/bin, its sounds, the
# licences in /usr/share/licenses/vondrelix/, no Debian files (lintian overrides, the changelog),
# the package's version the project's.
# Usage: arch_test.sh SOURCE_DIR SCRATCH_DIR
set -eu
source=$1 scratch=$2

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
for tool in makepkg pacman bsdtar fakeroot; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed (sh tools/deps.sh package)"
done
rm -rf "$scratch"
mkdir -p "$scratch"
sh "$source/tools/package.sh" arch "$scratch" >"$scratch/package.log" 2>&1 ||
  { cat "$scratch/package.log" >&2; fail "tools/package.sh arch"; }
package=$(tail -n 1 "$scratch/package.log")
[ -f "$package" ] || fail "no package: $(cat "$scratch/package.log")"

pacman -Qlp "$package" | sed 's/^vondrelix //' >"$scratch/files"
cat "$scratch/files"
for f in /usr/bin/vondrelix /usr/share/vondrelix/loopall.mp3 /usr/share/vondrelix/METSIT_1.WAV \
  /usr/share/licenses/vondrelix/LICENSE /usr/share/man/man6/vondrelix.6.gz \
  /usr/share/applications/io.github.vondrelix.Vondrelix.desktop; do
  grep -qx "$f" "$scratch/files" || fail "the package lacks $f"
done
! grep -q -e '^/usr/share/lintian' -e '^/usr/share/doc' -e '^/usr/games' "$scratch/files" ||
  fail "the package holds Debian's files or folders"
bsdtar -xOf "$package" usr/share/licenses/vondrelix/LICENSE | cmp -s - "$source/LICENSE" ||
  fail "the package's licence is not LICENSE"
version=$(sed -n 's/^project(vondrelix VERSION \([0-9.]*\) .*/\1/p' "$source/CMakeLists.txt")
bsdtar -xOf "$package" .PKGINFO | grep -qx "pkgver = $version-[0-9]*" ||
  fail "the package's version is not $version"
echo "$package: $(wc -l <"$scratch/files") files and folders, the licence in /usr/share/licenses/vondrelix/"
