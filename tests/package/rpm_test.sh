#!/bin/sh
# The RPM package (packaging/rpm/vondrelix.spec) built with rpmbuild from a tarball of the
# checkout, then checked: rpmlint (with packaging/rpm/vondrelix.rpmlintrc) gives no error; it
# owns no folder but its own (no /usr/bin, /usr/share/man, /usr/share/icons...); a License tag;
# the description is the AppStream one; the menu entry's Exec names the program the package
# puts on the PATH; the licences in /usr/share/licenses/vondrelix/; no lintian overrides.
# Usage: rpm_test.sh SOURCE_DIR SCRATCH_DIR
set -eu
source=$1 scratch=$2

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
for tool in rpmbuild rpmlint rpm bsdtar python3; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed (sh tools/deps.sh package)"
done
rm -rf "$scratch"
mkdir -p "$scratch"
sh "$source/tools/package.sh" rpm "$scratch" >"$scratch/package.log" 2>&1 ||
  { cat "$scratch/package.log" >&2; fail "tools/package.sh rpm"; }
binary=$(grep -v '\.src\.rpm$' "$scratch/package.log" | grep '\.rpm$' | head -n 1)
srpm=$(grep '\.src\.rpm$' "$scratch/package.log" | head -n 1)
[ -f "$binary" ] && [ -f "$srpm" ] || fail "no binary or source RPM: $(cat "$scratch/package.log")"

rpmlint -r "$source/packaging/rpm/vondrelix.rpmlintrc" "$binary" "$srpm" \
  "$source/packaging/rpm/vondrelix.spec" >"$scratch/rpmlint.log" 2>&1 || true
cat "$scratch/rpmlint.log"
grep -q ' 0 errors, ' "$scratch/rpmlint.log" || fail "rpmlint: errors"
! grep -q ': E: ' "$scratch/rpmlint.log" || fail "rpmlint: errors"

# Folders: only the package's own.
rpm -qp --qf '[%{FILEMODES:perms} %{FILENAMES}\n]' "$binary" >"$scratch/files"
sed -n 's/^d[^ ]* //p' "$scratch/files" >"$scratch/folders"
echo "folders owned:"
cat "$scratch/folders"
if grep -v -e '^/usr/share/vondrelix\(/.*\)\{0,1\}$' -e '^/usr/share/licenses/vondrelix$' \
  "$scratch/folders"; then
  fail "the package owns a folder of the system's (above)"
fi
sed 's/^[^ ]* //' "$scratch/files" >"$scratch/paths"
for f in /usr/bin/vondrelix /usr/share/vondrelix/loopall.mp3 /usr/share/vondrelix/METSIT_1.WAV \
  /usr/share/licenses/vondrelix/LICENSE /usr/share/man/man6/vondrelix.6.gz \
  /usr/share/metainfo/io.github.vondrelix.Vondrelix.metainfo.xml \
  /usr/share/applications/io.github.vondrelix.Vondrelix.desktop; do
  grep -qx "$f" "$scratch/paths" || fail "the package lacks $f"
done
! grep -q -e '^/usr/share/lintian' -e '^/usr/share/doc' -e '^/usr/games' "$scratch/paths" ||
  fail "the package holds Debian's files or folders: $(grep -e lintian -e /doc -e games "$scratch/paths")"

license=$(rpm -qp --qf '%{LICENSE}' "$binary")
case $license in MIT*) ;; *) fail "License tag: $license" ;; esac

# The description, word for word the AppStream one.
rpm -qp --qf '%{DESCRIPTION}\n' "$binary" >"$scratch/description"
python3 "$source/tests/package/appstream_text.py" \
  "$source/data/io.github.vondrelix.Vondrelix.metainfo.xml.in" >"$scratch/appstream"
diff -u "$scratch/appstream" "$scratch/description" ||
  fail "the RPM's description is not the AppStream one (- AppStream, + RPM)"

# The menu entry starts the program by the name the package puts on the PATH.
root=$scratch/root
mkdir -p "$root"
bsdtar -xf "$binary" -C "$root"
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$root/usr/share/applications/io.github.vondrelix.Vondrelix.desktop")
[ -n "$exec_name" ] || fail "the menu entry has no Exec"
case $exec_name in */*) fail "the menu entry's Exec is a path: $exec_name" ;; esac
[ -x "$root/usr/bin/$exec_name" ] || fail "Exec=$exec_name is not the package's /usr/bin/$exec_name"
"$root/usr/bin/$exec_name" --version | grep -qx "vondrelix $(rpm -qp --qf '%{VERSION}' "$binary")" ||
  fail "the packaged program's version is not the package's"
echo "$binary: rpmlint with no error, its own folders only, the AppStream description"
