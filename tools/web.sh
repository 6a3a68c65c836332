#!/bin/sh
# The browser build: tools/web.sh build | serve [PORT] | test
#   build  SDL2, SDL2_mixer and SDL2_ttf (with FreeType and zlib) from Debian's source packages
#          with Debian's emscripten, once, into a cache outside the tree keyed by their
#          versions; then the game (CMake preset "web", in build/web) and its whole page
#          (build/web/page/) into build/web-page/.
#   serve  serves build/web-page/ on 127.0.0.1 (default port 8000).
#   test   the browser build's tests (ctest --preset web: label web in build/web).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${VONDRELIX_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vondrelix}
jobs=$(nproc 2>/dev/null || echo 2)
# Debian's emscripten runs on Debian's python, whatever python3 comes first on the PATH.
[ -x /usr/bin/python3 ] && export EMSDK_PYTHON="${EMSDK_PYTHON:-/usr/bin/python3}"
# Debian keeps emscripten's node modules (acorn) here; a node from elsewhere does not look there.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs

say() { echo "web.sh: $*" >&2; }

# The libraries, one static build each into $prefix. Their sources are Debian's, patches applied.
build_libraries() {
  flags="-O2"
  cmake_web() {
    src=$1
    shift
    out=$work/$(basename "$src")
    rm -rf "$out"
    emcmake cmake -S "$src" -B "$out" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_C_FLAGS="$flags" -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
      -DBUILD_SHARED_LIBS=OFF "$@" >&2
    cmake --build "$out" -j"$jobs" >&2
    cmake --install "$out" >&2
  }
  # zlib (no port of it in Debian's frozen emscripten cache): its library sources only.
  mkdir -p "$work/zlib" "$prefix/lib/pkgconfig" "$prefix/include"
  (
    cd "$work/zlib"
    for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast \
      inflate inftrees trees uncompr zutil; do
      emcc $flags -DHAVE_UNISTD_H -c "$zlib_src/$c.c" -o "$c.o"
    done
    emar rcs "$prefix/lib/libz.a" ./*.o
  )
  cp "$zlib_src/zlib.h" "$zlib_src/zconf.h" "$prefix/include/"
  zlib_version=$(sed -n 's/^#define ZLIB_VERSION "\(.*\)"/\1/p' "$zlib_src/zlib.h")
  printf 'Name: zlib\nDescription: zlib compression library\nVersion: %s\nLibs: -L%s/lib -lz\nCflags: -I%s/include\n' \
    "$zlib_version" "$prefix" "$prefix" >"$prefix/lib/pkgconfig/zlib.pc"
  zlib_args="-DZLIB_LIBRARY=$prefix/lib/libz.a -DZLIB_INCLUDE_DIR=$prefix/include"
  # shellcheck disable=SC2086
  cmake_web "$freetype_src" $zlib_args -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  # SDL without threads: the browser build runs everything on the page's one thread.
  cmake_web "$sdl_src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
    -DSDL_THREADS=OFF
  # WAV, and MP3 through the bundled dr_mp3; nothing else is needed.
  cmake_web "$mixer_src" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS= -DSDL2MIXER_MP3=ON \
    -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_WAVE=ON
  cmake_web "$ttf_src" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" \
    -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"
}

# Fetches the sources, then builds the libraries unless the cache has them. Sets $prefix.
libraries() {
  command -v emcc >/dev/null || { say "emcc not found: install Debian's emscripten"; exit 1; }
  list=$(sh "$root/tools/debian-source.sh" "$cache/debian-src" zlib freetype libsdl2 \
    libsdl2-mixer libsdl2-ttf)
  # shellcheck disable=SC2086
  set -- $list
  zlib_src=$1 freetype_src=$3 sdl_src=$5 mixer_src=$7 ttf_src=$9
  # The key: the compiler, the source versions and this recipe.
  recipe=$(sed -n '/^build_libraries() {/,/^}/p' "$0")
  key=$( (emcc --version | sed -n 1p; printf '%s\n' "$list" | awk '{print $2}'
    printf '%s\n' "$recipe") | sha256sum | cut -c1-16)
  prefix=$cache/web-$key
  if [ -f "$prefix/.complete" ]; then
    say "libraries from $prefix"
    return
  fi
  say "building the libraries into $prefix"
  rm -rf "$prefix"
  work=$(mktemp -d "$cache/web-work.XXXXXX")
  build_libraries
  rm -rf "$work"
  touch "$prefix/.complete"
}

# The game: the page into build/web-page/, the headless runner beside the CMake build.
build_game() {
  libraries
  out=$root/build/web-page
  cmake_dir=$root/build/web
  (cd "$root" && EM_PKG_CONFIG_PATH=$prefix/lib/pkgconfig cmake --preset web \
    -DCMAKE_FIND_ROOT_PATH="$prefix" >&2 && cmake --build --preset web -j"$jobs" >&2)
  rm -rf "$out"
  cp -R "$cmake_dir/page" "$out"
  say "the page: $out/index.html (tools/web.sh serve)"
}

case "${1:-}" in
  libs) libraries ;;
  build) build_game ;;
  serve)
    port=${2:-8000}
    say "playing at http://127.0.0.1:$port/ (Ctrl+C stops)"
    exec /usr/bin/python3 -m http.server --bind 127.0.0.1 --directory "$root/build/web-page" "$port"
    ;;
  test)
    # The browser build's CTest tests (tests/web): the runner against Linux's, the page in
    # Chromium; verbose, for their figures (first frame, frame rate, the page's size).
    [ -f "$root/build/web/page/index.html" ] || { say "no page yet: run tools/web.sh build"; exit 1; }
    cd "$root" && exec ctest --preset web --verbose
    ;;
  *)
    echo "usage: $0 build | serve [PORT] | test" >&2
    exit 2
    ;;
esac
