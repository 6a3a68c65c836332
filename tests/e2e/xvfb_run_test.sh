#!/usr/bin/env bash
# The game with --mode-switch under a 640 x 480 Xvfb, as the original ran: it comes up full screen
# in that mode showing the intro picture unscaled, Alt+Enter gives a window that shows the
# picture scaled into it, and Escape ends it with exit status 0.
# Usage: xvfb_run_test.sh GAME SOUNDS_DIR. Exit status 77 means skipped.
set -u
game=$1
sounds=$2

. "$(dirname "$0")/common.sh"

for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
for sound in loopall.mp3 METSIT_1.WAV; do
  [ -f "$sounds/$sound" ] || skip "$sounds/$sound is missing"
done

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  if [ -n "${VX_E2E_KEEP:-}" ]; then echo "kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

# Without a window manager a full-screen window maps as such only on a 640 x 480 screen.
. "$(dirname "$0")/../../tools/xvfb.sh"
start_xvfb 640x480x24 "$work" || fail "Xvfb did not start"

# The game opens its sounds by bare name from the current directory.
cp "$sounds/loopall.mp3" "$sounds/METSIT_1.WAV" "$work/"
cd "$work" || fail "no work directory"
SDL_AUDIODRIVER=dummy "$game" --mode-switch >game.log 2>&1 &
game_pid=$!

wait_for_game_window

screenshot() { import -window root "$1"; }
# Fraction of white pixels in a region (W x H + X + Y) of a screenshot.
white_fraction() {
  convert "$1" -crop "$2" +repage -fill black +opaque white -format '%[fx:mean]' info:
}

# The intro lasts 201 frames, over three seconds: the picture stands at (130, 10), 366 x 435,
# on white; play would show the desert along the bottom.
sleep 0.5
screenshot intro.png
[ "$(white_fraction intro.png 366x435+130+10)" != 1 ] || fail "the intro area is all white"
[ "$(white_fraction intro.png 130x80+0+400)" = 1 ] || fail "not the intro: the bottom-left is not white"

xdotool mousemove 320 240 key alt+Return
sleep 1
kill -0 "$game_pid" 2>/dev/null || fail "the game ended after Alt+Enter"
window=$(game_window)
[ -n "$window" ] || fail "no window after Alt+Enter"
# A window scales the picture to 4:3 between black bars: made 600 x 400, 533 x 400 from x 33.
xdotool windowsize "$window" 600 400
sleep 1
import -window "$window" window.png
[ "$(brightest window.png 33x400+0+0)" = 0 ] || fail "no black bar left of the picture"
[ "$(brightest window.png 34x400+566+0)" = 0 ] || fail "no black bar right of the picture"
[ "$(brightest window.png 1x400+33+0)" != 0 ] || fail "the picture does not start at x 33"
[ "$(white_fraction window.png 200x100+200+100)" != 0 ] || fail "no game picture in the window"

xdotool mousemove 320 240 key Escape
for _ in $(seq 100); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$game_pid" 2>/dev/null && fail "Escape did not end the game"
wait "$game_pid"
status=$?
game_pid=""
[ "$status" -eq 0 ] || fail "exit status $status after Escape"
echo "PASS"
