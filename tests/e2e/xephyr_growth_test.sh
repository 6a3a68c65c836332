#!/usr/bin/env bash
# The screen growing under full-screen play: a resizable Xephyr screen of 800 x 600 (or the
# START size, 4:3) inside a 3840 x 2160 Xvfb, with openbox, the game full screen on it showing
# the picture over the whole screen (4:3 fills it); the Xephyr window pulled to 3840 x 2160 grows
# the screen, and the game then covers the new screen with the picture in the centred
# 2880 x 2160 between bars. At 640 x 480 the hidden window first had the screen's own size.
# Every check waits for the state it looks at.
# Usage: xephyr_growth_test.sh GAME SOUNDS_DIR [START]. Exit status 77 means skipped.
set -u
game=$1
sounds=$2
start=${3:-800x600}

. "$(dirname "$0")/common.sh"

need_tools Xvfb Xephyr openbox xdotool xwininfo xrandr import convert
need_sounds "$sounds"

begin_work

. "$(dirname "$0")/../../tools/xvfb.sh"
start_xvfb 3840x2160x24 "$work" || fail "Xvfb did not start"
host=$DISPLAY
Xephyr -displayfd 3 -screen "${start}x24" -resizeable -nolisten tcp 3>"$work/xephyr-display" \
  2>"$work/xephyr.log" &
xephyr_pid=$!
xephyr_up() {
  why="Xephyr did not start"
  [ -s "$work/xephyr-display" ]
}
eventually xephyr_up
export DISPLAY=":$(head -n1 "$work/xephyr-display")"
start_openbox "$work" || fail "openbox did not start"

screen_size() { xrandr --current 2>/dev/null | sed -n 's/.*current \([0-9]*\) x \([0-9]*\).*/\1x\2/p'; }
[ "$(screen_size)" = "$start" ] || fail "the screen is $(screen_size) before the game"

cp "$sounds/loopall.mp3" "$sounds/METSIT_1.WAV" "$work/"
cd "$work" || fail "no work directory"
SDL_AUDIODRIVER=dummy "$game" >game.log 2>&1 &
game_pid=$!
wait_for_game_window

# covers WxH X0 X1: the window covers the WxH screen, the picture from column X0 to X1.
covers() {
  window_is "$1+0+0" || return 1
  import -window root screen.png
  picture_between screen.png "$2" "$3" "${1#*x}"
}
eventually covers "$start" 0 $((${start%x*} - 1))

xephyr_window=$(DISPLAY=$host xdotool search --name Xephyr | head -n1)
[ -n "$xephyr_window" ] || fail "no Xephyr window"
DISPLAY=$host xdotool windowsize "$xephyr_window" 3840 2160
grown() {
  why="the screen is $(screen_size), not 3840x2160"
  [ "$(screen_size)" = 3840x2160 ]
}
eventually grown
eventually covers 3840x2160 480 3359

xdotool key Escape
wait_for_game_end
[ "$status" -eq 0 ] || fail "exit status $status after Escape"
echo "PASS"
