#!/bin/sh
# The Windows build, cross-compiled with MinGW-w64 and tested under Wine.
#   tools/windows.sh deps   installs the Debian packages the two steps below need
#   tools/windows.sh build  the CMake preset "windows" in build/windows (its configure builds
#                           SDL2, SDL2_mixer, SDL2_ttf, FreeType, libpng and zlib from Debian's
#                           source packages of the versions installed here, once, into the
#                           cache: see cmake/third_party.cmake), then by CPack
#                           build/windows/vondrelix-<version>-win64.zip and
#                           build/windows/vondrelix-<version>-setup.exe (NSIS)
#   tools/windows.sh test   the Windows tests under Wine and Xvfb (ctest --preset windows)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build/windows
jobs=$(nproc)

say() { echo "windows.sh: $*" >&2; }
die() { say "$*"; exit 1; }

sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo

install_packages() {
  $sudo apt-get update
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=900 install -y \
    --no-install-recommends $1
}

# The Linux packages whose Debian sources the preset's configure cross-builds
# (cmake/third_party.cmake).
linux_packages="libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libfreetype-dev zlib1g-dev
  libpng-dev"

# The preset's configure builds the libraries into the cache the first time, and puts their DLLs
# beside the programs.
build_game() {
  say "building the game in $out"
  (cd "$root" && cmake --preset windows >&2 && cmake --build --preset windows -j"$jobs")
}

version() { sed -n 's/^project(vondrelix VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt"; }

# The portable zip and the installer, by CPack (cmake/packaging-windows.cmake).
make_packages() {
  (cd "$root" && cpack --preset windows >"$out/cpack.log" 2>&1) || {
    tail -n 40 "$out/cpack.log" >&2
    die "cpack failed (log: $out/cpack.log)"
  }
  for f in "$out/vondrelix-$(version)-win64.zip" "$out/vondrelix-$(version)-setup.exe"; do
    say "wrote $f ($(stat -c %s "$f") bytes)"
  done
}

# The Windows tests: the unit tests and tests/windows/ under Wine, labelled windows in the build's
# CTest (ctest --preset windows does the same).
run_tests() {
  [ -f "$out/vondrelix-$(version)-setup.exe" ] || die "build first: tools/windows.sh build"
  cd "$root" && ctest --preset windows -j"$jobs"
}

case "${1:-}" in
  deps)
    install_packages "cmake make pkg-config dpkg-dev mingw-w64 googletest fonts-dejavu-core fonttools
      wine wine64 xvfb xauth xdotool x11-utils imagemagick nsis icoutils locales
      gettext $linux_packages"
    ;;
  build)
    start=$(date +%s)
    build_game
    make_packages
    say "build took $(($(date +%s) - start)) s"
    ;;
  test)
    start=$(date +%s)
    run_tests
    say "tests took $(($(date +%s) - start)) s"
    ;;
  *)
    echo "usage: $0 deps|build|test" >&2
    exit 2
    ;;
esac
