#!/bin/sh
# Unpacks Debian source packages for the cross builds:
#   tools/debian-source.sh DIR PACKAGE[=VERSION]...
# The deb-src entry is made at run time from this machine's own apt sources (debian.sources, or
# the one-line sources.list) and used through a private apt state under DIR, so the system's apt
# configuration stays as it is.
# Prints "FOLDER VERSION" for each package, in the order asked; a package already unpacked in
# DIR is not fetched again (delete DIR/apt/lists to look for newer versions). PACKAGE=VERSION asks
# for that version, else another of the same upstream version.
set -eu
[ $# -ge 2 ] || { echo "usage: $0 DIR PACKAGE[=VERSION]..." >&2; exit 2; }
# VX_APT_ETC stands in for /etc/apt in the tests.
apt_etc=${VX_APT_ETC:-/etc/apt}
deb822=$apt_etc/sources.list.d/debian.sources
one_line=$apt_etc/sources.list
mkdir -p "$1/apt/lists/partial" "$1/apt/cache/archives/partial" "$1/src"
dir=$(cd "$1" && pwd)
shift
rm -f "$dir/apt/src.sources" "$dir/apt/src.list"
# The entry comes from the deb822 file that Debian 12 and later write, else from the one-line
# sources.list an older installer leaves; a cdrom: entry has no sources to give.
if [ -r "$deb822" ] && grep -q '^URIs:.*[a-z]' "$deb822" && ! grep -q '^URIs: *cdrom:' "$deb822"
then
  sed 's/^Types:.*/Types: deb-src/' "$deb822" >"$dir/apt/src.sources"
elif [ -r "$one_line" ]; then
  awk '$1 == "deb" {
    uri = $2
    if (uri ~ /^\[/) for (i = 2; i <= NF; i++) if ($i ~ /\]$/) { uri = $(i + 1); break }
    if (uri !~ /^cdrom:/) { $1 = "deb-src"; print }
  }' "$one_line" | sort -u >"$dir/apt/src.list"
  [ -s "$dir/apt/src.list" ] || rm -f "$dir/apt/src.list"
fi
if [ ! -f "$dir/apt/src.sources" ] && [ ! -f "$dir/apt/src.list" ]; then
  suite=$(. /etc/os-release 2>/dev/null && echo "${VERSION_CODENAME:-}")
  cat >&2 <<EOF
$0: no Debian archive to take source packages from: neither
  $deb822 (a "Types: deb" entry) nor
  $one_line (a "deb URI SUITE main" line) names one (a cdrom: entry has no sources).
Add the mirror apt installs from to $one_line as one line, for example
  deb http://YOUR-MIRROR/debian ${suite:-SUITE} main
then run this again (the deb-src entry is made from it here, not added to the system).
EOF
  exit 1
fi

apt_private() {
  # As root apt downloads as its own user unless told otherwise; these folders are ours.
  tool=$1
  shift
  "$tool" -q -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$dir/apt" \
    -o Dir::State::Lists="$dir/apt/lists" -o Dir::Cache="$dir/apt/cache" \
    -o APT::Sandbox::User="$(id -un)" -o Debug::NoLocking=1 "$@"
}

ls "$dir"/apt/lists/*_Sources* >/dev/null 2>&1 || apt_private apt-get update >&2
upstream_of() {
  upstream=${1#*:}
  echo "${upstream%-*}"
}
for request in "$@"; do
  package=${request%%=*}
  versions=$(apt_private apt-cache showsrc --only-source "$package" 2>/dev/null |
    sed -n 's/^Version: //p' | sort -Vru)
  if [ "$request" != "$package" ]; then
    wanted=${request#*=}
    same=$(for v in $versions; do
      if [ "$v" != "$wanted" ] && [ "$(upstream_of "$v")" = "$(upstream_of "$wanted")" ]; then
        echo "$v"
      fi
    done)
    versions="$wanted $same"
  fi
  [ -n "$versions" ] || { echo "$0: no source package $package" >&2; exit 1; }
  # A version unpacked earlier is kept while the index still lists it; otherwise the newest
  # version whose files the mirror serves (a security update's may be missing).
  got=""
  for version in $versions; do
    # dpkg-source unpacks into PACKAGE-UPSTREAM (no epoch, no Debian revision).
    folder=$dir/src/$package-$(upstream_of "$version")
    if [ -f "$folder/.version" ] && [ "$(cat "$folder/.version")" = "$version" ]; then
      got=$version
      break
    fi
  done
  for version in $versions; do
    [ -z "$got" ] || break
    upstream=${version#*:}
    folder=$dir/src/$package-${upstream%-*}
    rm -rf "$folder"
    if (cd "$dir/src" && apt_private apt-get source --only-source "$package=$version" >&2); then
      echo "$version" >"$folder/.version"
      got=$version
    fi
  done
  [ -n "$got" ] || { echo "$0: cannot fetch the source of $package" >&2; exit 1; }
  echo "$folder $got"
done
