#!/bin/sh
# The browser build: tools/web.sh build | serve [PORT] | test
#   build  the CMake preset "web" in build/web (its configure builds SDL2, SDL2_mixer and
#          SDL2_ttf, with FreeType, libpng and zlib, from Debian's source packages with Debian's
#          emscripten, once, into a cache outside the tree: see cmake/third_party.cmake), then
#          its whole page (build/web/page/) into build/web-page/.
#   serve  serves build/web-page/ on 127.0.0.1 (default port 8000).
#   test   the browser build's tests (ctest --preset web: label web in build/web).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
# Debian's emscripten runs on Debian's python, whatever python3 comes first on the PATH.
[ -x /usr/bin/python3 ] && export EMSDK_PYTHON="${EMSDK_PYTHON:-/usr/bin/python3}"
# Debian keeps emscripten's node modules (acorn) here; a node from elsewhere does not look there.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs

say() { echo "web.sh: $*" >&2; }

# The game: the page into build/web-page/, the headless runner beside the CMake build. The
# preset's configure builds the libraries into the cache the first time.
build_game() {
  out=$root/build/web-page
  cmake_dir=$root/build/web
  command -v emcc >/dev/null || { say "emcc not found: install Debian's emscripten"; exit 1; }
  (cd "$root" && cmake --preset web >&2 && cmake --build --preset web -j"$jobs" >&2)
  rm -rf "$out"
  cp -R "$cmake_dir/page" "$out"
  say "the page: $out/index.html (tools/web.sh serve)"
}

case "${1:-}" in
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
