#!/bin/sh
# tools/debian-source.sh against a small archive on disk (no network): the source entry is taken
# from a deb822 debian.sources, or from a one-line sources.list when that is all there is (as a
# Debian installer often leaves it), and the package is fetched and unpacked either way; with no
# usable entry (none, or a cdrom: one alone) it ends with status 1 and says what line to add.
set -eu
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in apt-get dpkg-source dpkg-scansources sha256sum; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: no $tool"; exit 77; }
done

# A native source package, vxdemo 1.0, in a one-suite archive.
src=$work/pkg/vxdemo-1.0
mkdir -p "$src/debian/source"
echo '3.0 (native)' >"$src/debian/source/format"
printf 'Source: vxdemo\nMaintainer: Test <test@localhost>\nStandards-Version: 4.6.2\n\n' \
  >"$src/debian/control"
printf 'Package: vxdemo\nArchitecture: all\nDescription: test\n test\n' >>"$src/debian/control"
printf 'vxdemo (1.0) unstable; urgency=medium\n\n  * Test.\n\n' >"$src/debian/changelog"
printf ' -- Test <test@localhost>  Tue, 15 Dec 2026 12:00:00 +0000\n' >>"$src/debian/changelog"
(cd "$work/pkg" && dpkg-source -q -b vxdemo-1.0 >/dev/null 2>&1) || fail "dpkg-source -b"
repo=$work/repo
mkdir -p "$repo/pool" "$repo/dists/stable/main/source"
mv "$work/pkg"/vxdemo_1.0* "$repo/pool/"
(cd "$repo" && dpkg-scansources pool >dists/stable/main/source/Sources 2>/dev/null)
index=$repo/dists/stable/main/source/Sources
{
  printf 'Suite: stable\nCodename: stable\nComponents: main\nArchitectures: all\nSHA256:\n'
  printf ' %s %s main/source/Sources\n' "$(sha256sum <"$index" | cut -d' ' -f1)" \
    "$(wc -c <"$index")"
} >"$repo/dists/stable/Release"

fetch() {  # fetch NAME: VX_APT_ETC=$work/NAME, output in $work/NAME.out and .err
  status=0
  VX_APT_ETC=$work/$1 sh "$script" "$work/$1.cache" vxdemo >"$work/$1.out" 2>"$work/$1.err" ||
    status=$?
}

for form in deb822 one-line; do
  etc=$work/$form
  mkdir -p "$etc/sources.list.d"
  if [ "$form" = deb822 ]; then
    printf 'Types: deb\nURIs: file:%s\nSuites: stable\nComponents: main\nTrusted: yes\n' "$repo" \
      >"$etc/sources.list.d/debian.sources"
  else
    printf '# deb cdrom:[Debian GNU/Linux]/ stable main\n\ndeb [trusted=yes] file:%s stable main\n' \
      "$repo" >"$etc/sources.list"
  fi
  fetch "$form"
  [ "$status" -eq 0 ] || fail "$form: status $status: $(cat "$work/$form.err")"
  read -r folder version <"$work/$form.out" || fail "$form: no output"
  [ "$version" = 1.0 ] || fail "$form: version $version"
  [ -f "$folder/debian/control" ] || fail "$form: not unpacked in $folder"
done

# Nothing usable: no file at all, or a cdrom: entry alone.
mkdir -p "$work/none" "$work/cdrom"
printf 'deb cdrom:[Debian GNU/Linux 12]/ bookworm main\n' >"$work/cdrom/sources.list"
for case in none cdrom; do
  fetch "$case"
  [ "$status" -eq 1 ] || fail "$case: status $status, not 1"
  grep -qF "$work/$case/sources.list" "$work/$case.err" &&
    grep -q '^  deb http://YOUR-MIRROR/debian [a-z]* main$' "$work/$case.err" ||
    fail "$case: the message does not say what to add: $(cat "$work/$case.err")"
done
echo "debian-source.sh: ok"
