#!/bin/sh
# Builds the Debian package as Debian builds its own: Debian's compiler and linker flags
# (fortify, stack protector, relro and now, PIE), the game in /usr/games, then CPack.
# Usage: tools/build-deb.sh [BUILD_DIR]   (default: build-deb); prints the package's path last.
set -eu
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$source_dir/build-deb"}

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# CMake reads CFLAGS, CXXFLAGS and LDFLAGS but not CPPFLAGS, which holds _FORTIFY_SOURCE:
# join it to the compiler flags as debhelper does.
cppflags=$(dpkg-buildflags --get CPPFLAGS)
CFLAGS="$cppflags $(dpkg-buildflags --get CFLAGS)"
CXXFLAGS="$cppflags $(dpkg-buildflags --get CXXFLAGS)"
LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
export CFLAGS CXXFLAGS LDFLAGS

# A fresh cache, so the flags above are the ones used; cpack builds no more than the package
# needs.
rm -f "$build/CMakeCache.txt"
cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVX_BUILD_TESTS=OFF \
  -DCMAKE_INSTALL_BINDIR=games -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON
cmake --build "$build" -j"$(nproc 2>/dev/null || echo 2)" --target vondrelix vx_install_data
(cd "$build" && cpack -G DEB)
ls "$build"/vondrelix_*.deb
