#!/bin/sh
# Builds Vondrelix's packages for distributions from this checkout, each in a folder of its own:
#   tools/package.sh tarball OUT   vondrelix-VERSION.tar.gz of the checkout's files (no builds)
#   tools/package.sh deb OUT       the Debian source package, then the binary package from it
#   tools/package.sh rpm OUT       the RPM (packaging/rpm/vondrelix.spec) with rpmbuild
#   tools/package.sh arch OUT      the Arch package (packaging/arch/PKGBUILD) with makepkg
# Prints the packages' paths last. The files are the ones git tracks, with the changes not yet
# committed (outside git: every file but the build folders), so a clean checkout and a work in
# progress both build. The archives' times are SOURCE_DATE_EPOCH's, else debian/changelog's.
set -eu
source_dir=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: sh tools/package.sh tarball|deb|rpm|arch OUT"
[ $# -eq 2 ] || { echo "$usage" >&2; exit 2; }
what=$1
mkdir -p "$2"
out=$(cd "$2" && pwd)
version=$(sed -n 's/^project(vondrelix VERSION \([0-9.]*\) .*/\1/p' "$source_dir/CMakeLists.txt")
[ -n "$version" ] || { echo "package.sh: no version in CMakeLists.txt" >&2; exit 1; }
# The latest changelog entry's date, as dpkg-buildpackage takes it (else the last commit's).
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Timestamp \
    2>/dev/null || git -C "$source_dir" log -1 --format=%ct)
fi
export SOURCE_DATE_EPOCH

# The checkout's files, one a line, sorted.
list_files() {
  if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$source_dir" ls-files -co --exclude-standard | while IFS= read -r f; do
      [ -e "$source_dir/$f" ] && echo "$f"
    done
  else
    (cd "$source_dir" && find . -path ./build -prune -o -path './build-*' -prune -o -type f -print |
      sed 's|^\./||')
  fi | LC_ALL=C sort
}

# A copy of the checkout in $1 (removed first), as a fresh clone would have it.
copy_tree() {
  rm -rf "$1"
  mkdir -p "$1"
  list_files | (cd "$source_dir" && tar -cf - --no-recursion -T -) | tar -xf - -C "$1"
}

# vondrelix-VERSION.tar.gz in $1: the same files always give the same bytes.
make_tarball() {
  tarball=$1/vondrelix-$version.tar.gz
  list_files | (cd "$source_dir" && tar -cf - --no-recursion --sort=name --owner=0 --group=0 \
    --numeric-owner --mtime="@$SOURCE_DATE_EPOCH" --transform "s|^|vondrelix-$version/|" \
    --mode='u+rw,go=rX' -T -) | gzip -9n >"$tarball"
}

case $what in
  tarball)
    make_tarball "$out"
    echo "$tarball"
    ;;
  deb)
    # The source package from a copy, then the binary package from the unpacked source package,
    # as a distribution's builder would take it.
    copy_tree "$out/tree/vondrelix-$version"
    (cd "$out/tree/vondrelix-$version" && dpkg-buildpackage -us -uc -S -d) >"$out/source.log" 2>&1 ||
      { tail -n 30 "$out/source.log" >&2; exit 1; }
    mv "$out/tree/vondrelix_$version.dsc" "$out/tree/vondrelix_$version.tar.xz" "$out/"
    rm -rf "$out/tree" "$out/unpacked"
    dpkg-source -x "$out/vondrelix_$version.dsc" "$out/unpacked" >"$out/unpack.log" 2>&1 ||
      { cat "$out/unpack.log" >&2; exit 1; }
    (cd "$out/unpacked" && DEB_BUILD_OPTIONS="parallel=${VX_JOBS:-2} ${DEB_BUILD_OPTIONS:-}" \
      dpkg-buildpackage -us -uc -b) >"$out/binary.log" 2>&1 ||
      { tail -n 40 "$out/binary.log" >&2; exit 1; }
    echo "$out/vondrelix_$version.dsc"
    ls "$out"/vondrelix_"$version"_*.deb
    ;;
  rpm)
    top=$out/rpmbuild
    rm -rf "$top"
    mkdir -p "$top/SOURCES"
    make_tarball "$top/SOURCES"
    # --nodeps: the build needs are Debian packages here, which rpm's own database does not know.
    # The packager is named by whoever builds the package, not by its recipe.
    rpmbuild -ba --nodeps --define "_topdir $top" --define "packager ${VX_PACKAGER:-The Vondrelix developers}" \
      --define "_smp_mflags -j${VX_JOBS:-2}" \
      "$source_dir/packaging/rpm/vondrelix.spec" >"$out/rpmbuild.log" 2>&1 ||
      { tail -n 40 "$out/rpmbuild.log" >&2; exit 1; }
    ls "$top"/SRPMS/*.src.rpm "$top"/RPMS/*/*.rpm
    ;;
  arch)
    work=$out/makepkg
    rm -rf "$work"
    mkdir -p "$work"
    build=$work
    # --nodeps: the dependencies are Debian packages here, which pacman does not know.
    set -- makepkg --nodeps --force --noconfirm
    if [ "$(id -u)" -eq 0 ]; then
      # makepkg will not run as root: it builds as nobody, in a folder of /tmp that nobody can
      # reach whatever folder OUT is in.
      build=$(mktemp -d /tmp/vondrelix-makepkg.XXXXXX)
      trap 'rm -rf "$build"' EXIT
      set -- runuser -u nobody -- env HOME="$build" "$@"
    fi
    cp "$source_dir/packaging/arch/PKGBUILD" "$build/"
    make_tarball "$build"
    [ "$build" = "$work" ] || chmod -R a+rwX "$build"
    (cd "$build" && MAKEFLAGS="-j${VX_JOBS:-2}" "$@") >"$out/makepkg.log" 2>&1 ||
      { tail -n 40 "$out/makepkg.log" >&2; exit 1; }
    [ "$build" = "$work" ] || cp "$build"/vondrelix-"$version"-*.pkg.tar.* "$work/"
    ls "$work"/vondrelix-"$version"-*.pkg.tar.*
    ;;
  *)
    echo "$usage" >&2
    exit 2
    ;;
esac
