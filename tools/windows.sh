#!/bin/sh
# The Windows build, cross-compiled with MinGW-w64 and tested under Wine.
#   tools/windows.sh deps   installs the Debian packages the two steps below need
#   tools/windows.sh build  SDL2, SDL2_mixer, SDL2_ttf (with FreeType) and zlib from Debian's own
#                           source packages of the versions installed here, built once into a
#                           cache; then the game (CMake preset "windows", in build/windows) and
#                           build/windows/vondrelix-<version>-win64.zip
#   tools/windows.sh test   the Windows tests under Wine and Xvfb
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
  (cd "$out" && cpack >"$out/cpack.log" 2>&1) || {
    tail -n 40 "$out/cpack.log" >&2
    die "cpack failed (log: $out/cpack.log)"
  }
  for f in "$out/vondrelix-$(version)-win64.zip" "$out/vondrelix-$(version)-setup.exe"; do
    say "wrote $f ($(stat -c %s "$f") bytes)"
  done
}

# Wine, with its own prefix in the cache (made once, about half a minute) and no prompts to
# install Mono or Gecko, which nothing here needs.
setup_wine() {
  wine=/usr/lib/wine/wine64
  [ -x "$wine" ] || wine=$(command -v wine) || die "Wine is not installed (tools/windows.sh deps)"
  export WINEPREFIX="$cache_root/wine64" WINEARCH=win64 WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    say "making the Wine prefix $WINEPREFIX"
    "$wine" wineboot --init >/dev/null 2>&1
    wineserver -w
  fi
  # One server for all the runs below, instead of one started per program.
  wineserver -k 2>/dev/null || true
  wineserver -p 60
}

# The Linux runner of the same tree (CMake preset "runner").
linux_runner() {
  linux_build=$root/build/runner
  (cd "$root" && cmake --preset runner >/dev/null &&
    cmake --build --preset runner -j"$jobs" >/dev/null)
  echo "$linux_build/bin/vondrelix-replay"
}

# The same game on both systems: the long hostile key script gives the same trace, and the same
# frames at 16 and 24 bits, from the Linux runner and from the Windows runner under Wine.
test_same_game() {
  keys=$root/tests/tools/adversarial.keys
  seed=3
  frames=6000
  linux=$(linux_runner)
  dir=$work/same
  mkdir -p "$dir/linux" "$dir/windows"
  cp "$keys" "$dir/keys"
  "$linux" --seed $seed --frames $frames --keys "$dir/keys" --trace >"$dir/linux/trace"
  (cd "$dir" && "$wine" "$out/bin/vondrelix-replay.exe" --seed $seed --frames $frames \
    --keys keys --trace >windows/trace)
  if ! cmp -s "$dir/linux/trace" "$dir/windows/trace"; then
    diff "$dir/linux/trace" "$dir/windows/trace" | head -n 4 | cut -c1-300 >&2
    fail "the Windows runner's trace differs from the Linux runner's"
  fi
  # Frames: every 250th, and the middle of each level break, where the banner stands.
  picks=$(awk '{ split($1, f, "="); for (i = 2; i <= NF; i++) if ($i == "LevelBreakTimer=50") print f[2] }' \
    "$dir/linux/trace")
  picks="$picks $(seq 250 250 "$frames")"
  count=0
  for depth in 16 24; do
    args=""
    for k in $picks; do args="$args --png $k:d$depth-$k.png"; done
    # shellcheck disable=SC2086
    (cd "$dir/linux" && "$linux" --seed $seed --frames $frames --keys ../keys --depth $depth \
      $args >/dev/null)
    # shellcheck disable=SC2086
    (cd "$dir/windows" && "$wine" "$out/bin/vondrelix-replay.exe" --seed $seed \
      --frames $frames --keys ../keys --depth $depth $args >/dev/null)
    for k in $picks; do
      [ -s "$dir/linux/d$depth-$k.png" ] || continue  # the script ends the run before k
      cmp -s "$dir/linux/d$depth-$k.png" "$dir/windows/d$depth-$k.png" ||
        fail "frame $k at $depth bits differs between Linux and Windows"
      count=$((count + 1))
    done
  done
  [ "$count" -gt 20 ] || fail "only $count frames compared"
  say "same game: trace of $(wc -l <"$dir/linux/trace") frames and $count PNG frames identical"
}

# The unit tests built for Windows, run by CTest through Wine.
test_units() {
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    ctest --test-dir "$out" --output-on-failure -j"$jobs" >"$work/ctest.log" 2>&1 || {
    tail -n 60 "$work/ctest.log" >&2
    fail "unit tests under Wine"
  }
  say "unit tests: $(grep -E 'tests passed' "$work/ctest.log")"
}

# Seconds since the epoch, with hundredths.
now() { date +%s.%N | cut -c1-13; }

window_of() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }

# Fraction of white pixels in a region (W x H + X + Y) of a screenshot.
white_fraction() {
  convert "$1" -crop "$2" +repage -fill black +opaque white -format '%[fx:mean]' info:
}

# The real program from the unpacked zip under Xvfb: the intro, then play, Escape ends it with
# status 0; in a folder without its sounds, the warning box and status 1.
test_program() {
  name=vondrelix-$(version)-win64
  dir=$work/program
  mkdir -p "$dir"
  (cd "$dir" && cmake -E tar xf "$out/$name.zip")
  export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$dir/audio.raw"
  (cd "$dir" && "$wine" "$out/bin/vondrelix-replay.exe" --seed 1 --frames 2 \
    --png 2:runner-intro.png >/dev/null)

  started=$(now)
  (cd "$dir/$name" && exec "$wine" Vondrelix.exe >"$dir/game.log" 2>&1) &
  game_pid=$!
  window=""
  for _ in $(seq 600); do
    window=$(window_of Vondrelix)
    [ -n "$window" ] && break
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended before showing its window"
    sleep 0.05
  done
  [ -n "$window" ] || fail "no window came up"
  shown=$(now)
  # The intro picture on white, exactly as the runner draws the intro frame at 16 bits, once
  # Wine has put the full-screen window in place (it may first show it elsewhere).
  different=""
  for _ in $(seq 40); do
    import -window root "$dir/intro.png"
    different=$(compare -metric AE "$dir/intro.png" "$dir/runner-intro.png" null: 2>&1 || true)
    [ "$different" = 0 ] && break
    sleep 0.05
  done
  [ "$different" = 0 ] || fail "the intro on screen differs from the runner's in $different pixels"
  # Play after 201 frames: the desert band at the bottom, which the intro leaves white.
  for _ in $(seq 100); do
    import -window root "$dir/play.png"
    [ "$(white_fraction "$dir/play.png" 640x60+0+410)" != 1 ] && break
    sleep 0.1
  done
  [ "$(white_fraction "$dir/play.png" 640x60+0+410)" != 1 ] || fail "play did not begin"
  xdotool key Escape
  status=0
  wait "$game_pid" || status=$?
  [ "$status" -eq 0 ] || fail "status $status after Escape"
  seconds=$(awk "BEGIN { printf \"%.1f\", $shown - $started }")
  say "program: window after $seconds s, the intro as the runner's, play, Escape: status 0"

  # Without the sounds: a box for the music, then one for the hit sound; Enter closes each.
  mkdir -p "$dir/nosound"
  for f in Vondrelix.exe $dlls; do cp "$dir/$name/$f" "$dir/nosound/"; done
  (cd "$dir/nosound" && exec "$wine" Vondrelix.exe >"$dir/nosound.log" 2>&1) &
  game_pid=$!
  boxes=0
  for _ in $(seq 600); do
    kill -0 "$game_pid" 2>/dev/null || break
    box=$(window_of Warning)
    if [ -n "$box" ]; then
      xdotool windowfocus "$box" key Return
      boxes=$((boxes + 1))
      # Until this box is gone, so the next is counted once.
      while [ "$(window_of Warning)" = "$box" ]; do sleep 0.05; done
    fi
    sleep 0.05
  done
  status=0
  wait "$game_pid" || status=$?
  grep -q "zvukovy engine: File not found" "$dir/nosound.log" ||
    fail "no \"zvukovy engine: File not found\": $(cat "$dir/nosound.log")"
  [ "$boxes" -ge 1 ] || fail "no warning box came up"
  [ "$status" -eq 1 ] || fail "status $status without the sounds"
  say "program without sounds: $boxes warning boxes, \"zvukovy engine: File not found\", status 1"
}

fail() {
  say "FAIL: $*"
  exit 1
}

run_tests() {
  key=$(deps_key)
  prefix=$cache_root/win64-$(echo "$key" | sha256sum | cut -c1-16)
  [ -f "$prefix/.complete" ] && [ -f "$out/vondrelix-$(version)-win64.zip" ] ||
    die "build first: tools/windows.sh build"
  work=$(mktemp -d)
  xvfb_pid=""
  game_pid=""
  trap 'cleanup' EXIT
  # One X server for every Wine program here: Wine's desktop takes its size from the display of
  # the first program of a session (1024 x 768 with none), and the game expects 640 x 480.
  . "$root/tools/xvfb.sh"
  start_xvfb 640x480x24 "$work" || fail "Xvfb did not start"
  setup_wine
  test_same_game
  test_units
  test_program
  say "all Windows tests passed"
}

cleanup() {
  [ -z "$game_pid" ] || kill "$game_pid" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  if [ -n "${VX_KEEP:-}" ]; then say "kept $work"; else rm -rf "$work"; fi
}

case "${1:-}" in
  deps)
    install_packages "cmake make pkg-config dpkg-dev mingw-w64 googletest fonts-dejavu-core fonttools
      wine wine64 xvfb xauth xdotool x11-utils imagemagick libstb-dev $linux_packages"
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
