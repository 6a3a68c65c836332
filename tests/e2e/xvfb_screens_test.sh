#!/usr/bin/env bash
# Today's screens under Xvfb 1920 x 1080, with a window manager (openbox) or with none: full
# screen keeps the desktop's resolution and covers the whole screen, the picture in the centred
# 1440 x 1080 rectangle between black bars, the same picture as the headless runner's frame;
# Alt+Enter gives a window with a 640 x 480 client area, which made 1000 x 700 shows the picture in
# a centred 933 x 700; Alt+Enter again covers the screen again; Escape ends the game with status
# 0. Run through the window surface and through SDL's renderer (VONDRELIX_PRESENT=renderer).
# Every check waits for the state it looks at.
# Usage: xvfb_screens_test.sh GAME REPLAY SOUNDS_DIR [openbox|none]. Exit status 77: skipped.
set -u
game=$1
replay=$2
sounds=$3
manager=${4:-openbox}

. "$(dirname "$0")/common.sh"

need_tools Xvfb xrandr xdotool xwininfo import convert compare
[ "$manager" = none ] || command -v openbox >/dev/null || skip "openbox is not installed"
need_sounds "$sounds"

begin_work

. "$(dirname "$0")/../../tools/xvfb.sh"
start_xvfb 1920x1080x24 "$work" || fail "Xvfb did not start"
if [ "$manager" = openbox ]; then
  start_openbox "$work" || fail "openbox did not start"
fi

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
if [ "${VONDRELIX_PRESENT:-}" = renderer ]; then
  grep -q 'presenting through the renderer' game.log || fail "the renderer was asked for but not used"
fi

# Full screen: the window covers the screen and shows the intro between bars. Each frame pixel
# covers 2.25 screen pixels; the one at its centre is never mixed, so taking it gives back the
# frame exactly.
full_screen_shown() {
  window_is 1920x1080+0+0 || return 1
  import -window root full.png
  picture_between full.png 240 1679 1080 || return 1
  [ -n "${1:-}" ] || return 0
  convert full.png -crop 1440x1080+240+0 +repage -sample 640x480\! down.png
  count=$(differing down.png headless.png)
  why="the picture scaled back down differs from the headless frame in $count pixels"
  [ "$count" = 0 ]
}
# The intro lasts 201 frames, over three seconds.
eventually full_screen_shown intro
[ "$(screen_size)" = 1920x1080 ] || fail "the screen is $(screen_size) in full screen"

xdotool mousemove 960 540 key alt+Return
eventually window_is 640x480
picture_in_window() {
  import -window "$window" window.png
  size=$(identify -format '%wx%h' window.png)
  why="the window shows $size, not $1"
  [ "$size" = "$1" ] && picture_between window.png "$2" "$3" "${1#*x}"
}
eventually picture_in_window 640x480 0 639
eventually resized_to 1000x700
# 4:3 in 1000 x 700: 933 x 700 from x 33.
eventually picture_in_window 1000x700 33 965
[ "$(screen_size)" = 1920x1080 ] || fail "the screen is $(screen_size) with the window"

xdotool mousemove 960 540 key alt+Return
eventually full_screen_shown

xdotool mousemove 960 540 key Escape
wait_for_game_end
[ "$status" -eq 0 ] || fail "exit status $status after Escape"
[ "$(screen_size)" = 1920x1080 ] || fail "the screen is $(screen_size) after the game"
echo "PASS"
