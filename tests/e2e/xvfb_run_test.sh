#!/usr/bin/env bash
# The game with --mode-switch under a 640 x 480 Xvfb, as the original ran: it comes up full screen
# in that mode showing the intro picture unscaled, Alt+Enter gives a window with a 640 x 480
# client area that shows the picture scaled into it, and Escape ends it with exit status 0.
# Every check waits for the state it looks at.
# Usage: xvfb_run_test.sh GAME SOUNDS_DIR. Exit status 77 means skipped.
set -u
game=$1
sounds=$2

. "$(dirname "$0")/common.sh"

need_tools Xvfb xdotool xwininfo import convert
need_sounds "$sounds"

begin_work

# Without a window manager a full-screen window maps as such only on a 640 x 480 screen.
. "$(dirname "$0")/../../tools/xvfb.sh"
start_xvfb 640x480x24 "$work" || fail "Xvfb did not start"

# The game opens its sounds by bare name from the current directory.
cp "$sounds/loopall.mp3" "$sounds/METSIT_1.WAV" "$work/"
cd "$work" || fail "no work directory"
SDL_AUDIODRIVER=dummy "$game" --mode-switch >game.log 2>&1 &
game_pid=$!

wait_for_game_window

# Fraction of white pixels in a region (W x H + X + Y) of a screenshot.
white_fraction() {
  convert "$1" -crop "$2" +repage -fill black +opaque white -format '%[fx:mean]' info:
}

# The intro lasts 201 frames, over three seconds: the picture stands at (130, 10), 366 x 435,
# on white; play would show the desert along the bottom.
intro_shown() {
  import -window root intro.png
  why="the intro area is all white"
  [ "$(white_fraction intro.png 366x435+130+10)" != 1 ] || return 1
  why="not the intro: the bottom-left is not white"
  [ "$(white_fraction intro.png 130x80+0+400)" = 1 ]
}
eventually intro_shown

xdotool mousemove 320 240 key alt+Return
# The window's client area is 640 x 480.
eventually window_is 640x480
# A window scales the picture to 4:3 between black bars: made 600 x 400, 533 x 400 from x 33.
# The size is asked for again on each look: the switch from the real mode may still be settling
# and can put the window back to 640 x 480 once after it had the new size.
picture_in_window() {
  resized_to 600x400 || return 1
  import -window "$window" window.png
  picture_between window.png 33 565 400 || return 1
  why="no game picture in the window"
  [ "$(white_fraction window.png 200x100+200+100)" != 0 ]
}
eventually picture_in_window

xdotool mousemove 320 240 key Escape
wait_for_game_end
[ "$status" -eq 0 ] || fail "exit status $status after Escape"
echo "PASS"
