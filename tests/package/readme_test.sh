#!/bin/sh
# What the README and the manual page tell a newcomer, held against the sources that make it true:
# the Play command configures a build of the game alone, which puts the sounds where its game
# finds them from any folder, and starts that game; the way to play without a sound device stands
# right after it, quoting the game's own box; the exit statuses, the frame cap and the full-screen
# focus rule match the code; root is told /usr/games/vondrelix and needs no sudo; the manual
# page's synopsis has every option --help has; the cross builds' downloads, cache and its
# variable, and what the test command runs, are said as the scripts do them.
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
for target in vondrelix vx_application vx_install_data vx_build_sounds; do
  grep -q "/$target\.dir/" "$scratch/all.txt" || fail "the Play build does not build $target"
done
for target in vondrelix-replay vondrelix-soak vx-fuzz-replay-keyscript vx_headless; do
  ! grep -q "/$target\.dir/" "$scratch/all.txt" || fail "the Play build also builds $target"
done
# The build's sounds, where its game looks for its installed data (bin/ and the path the build
# gives the game), so that the game the command starts plays from the checkout's root.
cmake --build "$scratch/play" --target vx_build_sounds >"$scratch/sounds.log" 2>&1 ||
  { cat "$scratch/sounds.log" >&2; fail "the Play build's sounds"; }
data=$(sed -n 's/^VX_DATA_FROM_EXE:INTERNAL=//p' "$scratch/play/CMakeCache.txt")
[ -n "$data" ] || fail "the Play build gives the game no data folder"
for sound in loopall.mp3 METSIT_1.WAV; do
  cmp -s "$source/sounds/$sound" "$scratch/play/bin/$data/$sound" ||
    fail "the Play build does not put $sound in bin/$data"
done
rm -rf "$scratch/play"
game=${play##*&& }
binary_dir=$(sed -n "/\"name\": \"$preset\",/,/binaryDir/s/.*\"binaryDir\": \"\\\${sourceDir}\/\([^\"]*\)\".*/\1/p" \
  "$source/CMakePresets.json")
[ "$game" = "$binary_dir/bin/vondrelix" ] ||
  fail "the Play command ends with \"$game\", not the build's game $binary_dir/bin/vondrelix"

# Without a sound device: the silent way within the few lines after the Play command.
after=$(awk -v play="$play" 'found && n++ < 10 { print } $0 == play { found = 1 }' "$readme")
echo "$after" | grep -qF "$game --no-sound" ||
  fail "the way to play in silence is not right after the Play command"
# Named by the game's own first box, and by the line the game prints after the boxes.
box=$(sed -n 's/.*kInitFailedMessage = "\([^"]*\)";.*/\1/p' "$source/game/sound_steps.cpp")
[ -n "$box" ] || fail "no sound-engine failure text in game/sound_steps.cpp"
echo "$after" | grep -qF "\"$box\"" || fail "the README does not quote the box \"$box\""
grep -qF '`vondrelix --no-sound` plays in silence' "$source/platform/main.cpp" ||
  fail "the game no longer says how to play in silence"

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

# Root on Debian may have no sudo: the README's commands that need root take $sudo, which is
# empty for root and sudo for anyone else (id stands in for each).
! awk '/^```sh$/ { on = 1; next } /^```$/ { on = 0 } on' "$readme" | grep -Eq '(^|[^$])\<sudo [a-z]' ||
  fail "a command in the README runs sudo itself: $(awk '/^```sh$/ { on = 1; next } /^```$/ { on = 0 } on' "$readme" | grep -E '(^|[^$])\<sudo [a-z]')"
sudo_line=$(grep -m 1 '^sudo=' "$readme") || fail "the README does not set \$sudo"
mkdir -p "$scratch/id"
for uid in 0 1000; do
  printf '#!/bin/sh\necho %s\n' "$uid" >"$scratch/id/id"
  chmod +x "$scratch/id/id"
  got=$(PATH="$scratch/id:$PATH" sh -c "$sudo_line; echo \"\$sudo\"")
  want=sudo
  [ "$uid" -ne 0 ] || want=""
  [ "$got" = "$want" ] || fail "for user $uid the README's \$sudo is \"$got\", not \"$want\""
done
grep -q 'sh tools/check-format.sh' "$source/.ci/run" || fail ".ci/run no longer checks the layout"
says "$readme" "sh tools/check-format.sh"

# The manual page's synopsis: every option the game's --help lists, and the argument named as
# --help names it.
help=$(SDL_AUDIODRIVER=dummy "$build/bin/vondrelix" --help) || fail "vondrelix --help"
usage_argument=$(echo "$help" | sed -n 's/^Usage: vondrelix \[OPTION\]\.\.\. \[\([A-Z]*\)\]$/\1/p')
[ -n "$usage_argument" ] || fail "no usage line in vondrelix --help"
synopsis=$(sed -n '/^\.SH SYNOPSIS/,/^\.SH/p' "$man_page" | sed 's/\\-/-/g')
echo "$synopsis" | grep -qx "\.RI \[ $usage_argument \]" ||
  fail "the manual page's synopsis does not name the argument $usage_argument"
for option in $(echo "$help" | sed -n 's/^  \(--[a-z-]*\) .*/\1/p'); do
  echo "$synopsis" | grep -qE -- "\[ $option( |$)" || fail "the manual page's synopsis lacks $option"
done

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
