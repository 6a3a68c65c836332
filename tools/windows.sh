#!/bin/sh
# The Windows build, cross-compiled with MinGW-w64 and tested under Wine.
#   tools/windows.sh deps   installs the Debian packages the two steps below need
#   tools/windows.sh build  SDL2, SDL2_mixer, SDL2_ttf (with FreeType) and zlib from Debian's own
#                           source packages of the versions installed here, built once into a
#                           cache; then the game (CMake preset "windows", in build/windows), and
#                           by CPack build/windows/vondrelix-<version>-win64.zip and
#                           build/windows/vondrelix-<version>-setup.exe (NSIS)
#   tools/windows.sh test   the Windows tests under Wine and Xvfb (ctest --preset windows)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
triplet=x86_64-w64-mingw32
toolchain=$root/cmake/mingw-w64-x86_64.cmake
out=$root/build/windows
jobs=$(nproc)
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/vondrelix
# Raised whenever the way the libraries are built changes, so the cache is rebuilt.
recipe=2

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

# The Linux packages whose Debian sources are cross-built.
linux_packages="libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libfreetype-dev zlib1g-dev"

# "source=version" of the Debian source package behind an installed binary package; the
# archive's candidate when it is not installed.
source_of() {
  if dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null | grep -qx installed; then
    dpkg-query -W -f='${source:Package}=${source:Version}\n' "$1"
  else
    version=$(apt-cache policy "$1" | awk '/Candidate:/ {print $2}')
    source=$(apt-cache show "$1=$version" | awk '/^Source:/ {print $2; exit}')
    echo "${source:-$1}=$version"
  fi
}

# Builds the CMake project in folder $1 into the prefix, with options $2...
cmake_dep() {
  src=$1
  shift
  say "  $(basename "$src")"
  {
    cmake -S "$src" -B "$work/build/$(basename "$src")" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DVX_WIN_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
      -DCMAKE_PREFIX_PATH="$prefix" "$@" &&
      cmake --build "$work/build/$(basename "$src")" -j"$jobs" &&
      cmake --install "$work/build/$(basename "$src")" --strip
  } >>"$work/build.log" 2>&1 || {
    tail -n 40 "$work/build.log" >&2
    die "$(basename "$src") failed (log: $work/build.log)"
  }
}

build_zlib() {
  # Only the static library for the runner's PNG frames; its own build files want the win32/
  # folder Debian's source leaves out, so the few sources are compiled directly.
  src=$(source_dir zlib)
  say "  $(basename "$src")"
  mkdir -p "$work/build/zlib" "$prefix/include" "$prefix/lib"
  for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
    inftrees trees uncompr zutil; do
    $triplet-gcc-posix -O2 -c "$src/$c.c" -o "$work/build/zlib/$c.o"
  done
  $triplet-ar rcs "$prefix/lib/libz.a" "$work/build/zlib"/*.o
  cp "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
}

deps_key() {
  for p in $linux_packages; do source_of "$p"; done
  echo "googletest=$(dpkg-query -W -f='${Version}' googletest 2>/dev/null || echo none)"
  dpkg-query -W -f='${Package}=${Version}\n' gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
  echo "recipe=$recipe"
}

build_deps() {
  key=$(deps_key)
  prefix=$cache_root/win64-$(echo "$key" | sha256sum | cut -c1-16)
  if [ -f "$prefix/.complete" ]; then
    say "libraries from the cache: $prefix"
    return
  fi
  say "building the libraries into $prefix, for:"
  echo "$key" | sed 's/^/  /' >&2
  rm -rf "$prefix"
  # Kept after a failure for its build.log; cleared by the next run.
  work=$cache_root/win64-work
  rm -rf "$work"
  mkdir -p "$work"
  requests=""
  for p in $linux_packages; do requests="$requests $(source_of "$p")"; done
  # shellcheck disable=SC2086
  sh "$root/tools/debian-source.sh" "$cache_root/win64-src" $requests >"$work/sources"
  sed 's/^/  unpacked /' "$work/sources" >&2
  # The folder the source package $1 was unpacked to.
  source_dir() { awk -v p="/$1-[0-9][^/]*$" '$1 ~ p { print $1; exit }' "$work/sources"; }

  build_zlib
  cmake_dep "$(source_dir freetype)" -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  cmake_dep "$(source_dir libsdl2)" -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF
  # WAV, and MP3 through the bundled dr_mp3: nothing else to ship.
  cmake_dep "$(source_dir libsdl2-mixer)" -DBUILD_SHARED_LIBS=ON -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_MP3=ON \
    -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_VORBIS=OFF
  cmake_dep "$(source_dir libsdl2-ttf)" -DBUILD_SHARED_LIBS=ON -DSDL2TTF_VENDORED=OFF \
    -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
  # GoogleTest from the source Debian installs with libgtest-dev.
  cmake_dep /usr/src/googletest -DBUILD_SHARED_LIBS=OFF -Dgtest_force_shared_crt=ON
  cat "$work/sources" >"$prefix/.complete"
  rm -rf "$work"
}

dlls="SDL2.dll SDL2_mixer.dll SDL2_ttf.dll"

build_game() {
  say "building the game in $out"
  (cd "$root" && cmake --preset windows -DVX_WIN_PREFIX="$prefix" >/dev/null &&
    cmake --build --preset windows -j"$jobs")
  # The runner and the test programs find their DLLs beside them, as the game does.
  for dll in $dlls; do cp "$prefix/bin/$dll" "$out/bin/"; done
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
  key=$(deps_key)
  prefix=$cache_root/win64-$(echo "$key" | sha256sum | cut -c1-16)
  [ -f "$prefix/.complete" ] && [ -f "$out/vondrelix-$(version)-setup.exe" ] ||
    die "build first: tools/windows.sh build"
  cd "$root" && ctest --preset windows -j"$jobs"
}

case "${1:-}" in
  deps)
    install_packages "cmake make pkg-config dpkg-dev mingw-w64 googletest fonts-dejavu-core fonttools
      wine wine64 xvfb xauth xdotool x11-utils imagemagick libstb-dev nsis icoutils locales
      $linux_packages"
    ;;
  build)
    start=$(date +%s)
    build_deps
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
