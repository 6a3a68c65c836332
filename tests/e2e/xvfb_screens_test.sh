#!/usr/bin/env bash
# Today's screens under Xvfb 1920 x 1080 with a window manager (openbox): full screen keeps the
# desktop's resolution and shows the picture in the centred 1440 x 1080 rectangle between black
# bars, the same picture as the headless runner's frame; after Alt+Enter a window made
# 1000 x 700 shows it in a centred 933 x 700; Escape ends the game with status 0. Run once through
# the window surface and once through SDL's renderer.
# Usage: xvfb_screens_test.sh GAME REPLAY SOUNDS_DIR. Exit status 77 means skipped.
set -u
game=$1
replay=$2
sounds=$3

. "$(dirname "$0")/common.sh"

for tool in Xvfb openbox xrandr xdotool import convert compare; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
for sound in loopall.mp3 METSIT_1.WAV; do
  [ -f "$sounds/$sound" ] || skip "$sounds/$sound is missing"
done

work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  if [ -n "${VX_E2E_KEEP:-}" ]; then echo "kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

. "$(dirname "$0")/../../tools/xvfb.sh"
start_xvfb 1920x1080x24 "$work" || fail "Xvfb did not start"
start_openbox "$work" || fail "openbox did not start"

screen_size() { xrandr --current | sed -n 's/.*current \([0-9]*\) x \([0-9]*\).*/\1x\2/p'; }
[ "$(screen_size)" = 1920x1080 ] || fail "the screen is $(screen_size) before the game"

# The headless runner's first frame: the intro picture, the same in every intro frame.
"$replay" --seed 1 --frames 1 --png "1:$work/headless.png" >/dev/null || fail "the runner failed"

cp "$sounds/loopall.mp3" "$sounds/METSIT_1.WAV" "$work/"
cd "$work" || fail "no work directory"
VONDRELIX_DEBUG=1 SDL_AUDIODRIVER=dummy "$game" >game.log 2>&1 &
game_pid=$!

wait_for_game_window
grep -q 'presenting through' game.log || fail "no line saying how frames are presented"
# VONDRELIX_PRESENT=renderer runs the same checks through SDL's renderer (GL in software here).
if [ "${VONDRELIX_PRESENT:-}" = renderer ]; then
  grep -q 'presenting through the renderer' game.log || fail "the renderer was asked for but not used"
fi

# Pixels that differ between two pictures of one size.
differing() { compare -metric AE "$1" "$2" null: 2>&1; }

# The intro lasts 201 frames, over three seconds.
sleep 1
import -window root full.png
[ "$(screen_size)" = 1920x1080 ] || fail "the screen is $(screen_size) in full screen"
[ "$(brightest full.png 240x1080+0+0)" = 0 ] || fail "the left bar is not black"
[ "$(brightest full.png 240x1080+1680+0)" = 0 ] || fail "the right bar is not black"
[ "$(brightest full.png 1x1080+240+0)" != 0 ] || fail "the picture does not start at x 240"
[ "$(brightest full.png 1x1080+1679+0)" != 0 ] || fail "the picture does not end at x 1679"
# Each frame pixel covers 2.25 screen pixels; the one at its centre is never mixed, so taking
# it gives back the frame exactly.
convert full.png -crop 1440x1080+240+0 +repage -sample 640x480\! down.png
count=$(differing down.png headless.png)
[ "$count" = 0 ] ||
  fail "the picture scaled back down differs from the headless frame in $count pixels"

xdotool mousemove 960 540 key alt+Return
sleep 1
kill -0 "$game_pid" 2>/dev/null || fail "the game ended after Alt+Enter"
window=$(game_window)
[ -n "$window" ] || fail "no window after Alt+Enter"
xdotool windowsize "$window" 1000 700
sleep 1
import -window "$window" window.png
[ "$(identify -format '%wx%h' window.png)" = 1000x700 ] ||
  fail "the window is $(identify -format '%wx%h' window.png), not 1000x700"
# 4:3 in 1000 x 700: 933 x 700 from x 33.
[ "$(brightest window.png 33x700+0+0)" = 0 ] || fail "no black bar left of the picture"
[ "$(brightest window.png 34x700+966+0)" = 0 ] || fail "no black bar right of the picture"
[ "$(brightest window.png 1x700+33+0)" != 0 ] || fail "the picture does not start at x 33"
[ "$(brightest window.png 1x700+965+0)" != 0 ] || fail "the picture does not end at x 965"
[ "$(screen_size)" = 1920x1080 ] || fail "the screen is $(screen_size) with the window"

xdotool mousemove 960 540 key Escape
for _ in $(seq 100); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$game_pid" 2>/dev/null && fail "Escape did not end the game"
wait "$game_pid"
status=$?
game_pid=""
[ "$status" -eq 0 ] || fail "exit status $status after Escape"
[ "$(screen_size)" = 1920x1080 ] || fail "the screen is $(screen_size) after the game"
echo "PASS"
