#!/bin/sh
# What the README and the manual page tell a newcomer, held against the sources that make it true:
# the Play command configures a build of the game alone; the way to play without a sound device
# stands right after it; the exit statuses, the frame cap and the full-screen focus rule match the
# code; root is told /usr/games/vondrelix; the cross builds' downloads, cache and its variable, and
# what the test command runs, are said as the scripts do them.
# Usage: readme_test.sh SOURCE_DIR SCRATCH_DIR BUILD_DIR
set -eu
source=$1 scratch=$2 build=$3
readme=$source/README.md
man_page=$source/data/vondrelix.6
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
says() {  # says FILE TEXT...: each text is in the file
  file=$1
  shift
  for text in "$@"; do
    grep -qF -- "$text" "$file" || fail "$(basename "$file") does not say \"$text\""
  done
}

# The Play command, the first line of the first code block after **Play**.
play=$(awk '/^\*\*Play\*\*/ { on = 1 } on && /^```sh$/ { getline; print; exit }' "$readme")
[ -n "$play" ] || fail "no Play command"
# Its configure preset, configured here: the game and its data are built, the runner, the soak,
# the headless game and the tests not.
preset=$(echo "$play" | sed -n 's/.*cmake --preset \([a-z-]*\) .*/\1/p')
[ -n "$preset" ] || fail "the Play command configures no preset: $play"
echo "$play" | grep -qF "cmake --build --preset $preset " || fail "the Play build is not $preset"
rm -rf "$scratch"
mkdir -p "$scratch"
cmake --preset "$preset" -S "$source" -B "$scratch/play" >"$scratch/configure.log" 2>&1 ||
  { cat "$scratch/configure.log" >&2; fail "the Play command's configure step"; }
# What the build preset builds: its own targets, else all. Make's dry run of all names every
# object it would compile (a link then stops it for want of the libraries; -k goes on).
targets=$(sed -n "/\"name\": \"$preset\", \"configurePreset\"/s/.*\"targets\": \[\([^]]*\)\].*/\1/p" \
  "$source/CMakePresets.json")
[ -z "$targets" ] || fail "the $preset build preset picks targets ($targets): its install lacks data"
make -C "$scratch/play" -nk all >"$scratch/all.txt" 2>&1 || true
for target in vondrelix vx_application vx_install_data; do
  grep -q "/$target\.dir/" "$scratch/all.txt" || fail "the Play build does not build $target"
done
for target in vondrelix-replay vondrelix-soak vx-fuzz-replay-keyscript vx_headless; do
  ! grep -q "/$target\.dir/" "$scratch/all.txt" || fail "the Play build also builds $target"
done
rm -rf "$scratch/play"
game=$(echo "$play" | sed -n 's/.*(cd sounds && \([^)]*\)).*/\1/p')
[ -n "$game" ] || fail "the Play command starts no game from sounds/"

# Without a sound device: the silent way within the few lines after the Play command.
after=$(awk -v play="$play" 'found && n++ < 10 { print } $0 == play { found = 1 }' "$readme")
echo "$after" | grep -qF "$game --no-sound" ||
  fail "the way to play in silence is not right after the Play command"

# Exit statuses, in both documents, and the frame cap as the pacer has it.
says "$readme" "status 0" "1 when the sound or the display fails" "2 for an unknown option"
for status in 0 1 2; do
  sed -n '/^\.SH EXIT STATUS/,/^\.SH/p' "$man_page" | grep -qx "\.B $status" ||
    fail "the manual page's EXIT STATUS lacks $status"
done
says "$man_page" "no display to show the game on"
cap=$(sed -n 's/.*kMaxFramesPerSecond = \([0-9]*\);.*/\1/p' "$source/display/pacer.h")
[ -n "$cap" ] || fail "no frame cap in display/pacer.h"
says "$readme" "at most $cap frames a second"
says "$man_page" "at most $cap frames a second"
grep -q 'SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "1"' "$source/platform/main.cpp" ||
  fail "full screen no longer minimises on focus loss: correct the documents"
says "$readme" "Full screen minimises when another window takes the focus" "stops the frames"
says "$man_page" "Full screen minimises when another window takes the focus"

# Root's PATH lacks /usr/games, where the package puts the game (package.deb unpacks it there).
says "$readme" "/usr/games/vondrelix"

# The newcomer's scripts as the README describes them.
# (tools.deps runs deps.sh with stand-ins and checks the wait it asks apt for.)
says "$readme" "through \`sudo\` when you are not root" "waits up to 15 minutes"
libraries=$source/cmake/third_party.cmake
grep -q 'ENV{XDG_CACHE_HOME}' "$libraries" || fail "third_party.cmake ignores XDG_CACHE_HOME"
grep -q 'ENV{VONDRELIX_CACHE}' "$libraries" || fail "third_party.cmake ignores VONDRELIX_CACHE"
grep -q 'tools/debian-source.sh' "$libraries" || fail "third_party.cmake fetches no Debian sources"
says "$readme" "download Debian's source packages" "\`XDG_CACHE_HOME\` moves the cache" \
  "\`VONDRELIX_CACHE\` names it" "half an hour"
# What the test command runs, as CTest lists it for this build.
listed=$(ctest --test-dir "$build" -N -V 2>/dev/null)
for piece in "e2e.xvfb_" openbox "Test command: .*vondrelix-soak"; do
  echo "$listed" | grep -qi -- "$piece" || fail "the tests no longer run $piece"
done
says "$readme" "under Xvfb" "openbox" "a soak of" "minutes"
echo "README and manual page: ok"
