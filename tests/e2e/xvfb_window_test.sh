#!/usr/bin/env bash
# The game started with --window under Xvfb 1920 x 1080 and openbox: a 640 x 480 client area
# showing the intro 1:1 in the desktop's colours, the same picture as the headless runner's
# 24-bit frame; a window pulled to 8000 x 8000 is kept within the screen, costing no surface of
# that size; made 1000 x 500 it shows the picture in a centred 666 x 500; Escape ends the game.
# Every check waits for the state it looks at.
# Usage: xvfb_window_test.sh GAME REPLAY SOUNDS_DIR. Exit status 77 means skipped.
set -u
game=$1
replay=$2
sounds=$3

. "$(dirname "$0")/common.sh"

need_tools Xvfb openbox xdotool xwininfo import convert compare
need_sounds "$sounds"

begin_work

. "$(dirname "$0")/../../tools/xvfb.sh"
start_xvfb 1920x1080x24 "$work" || fail "Xvfb did not start"
start_openbox "$work" || fail "openbox did not start"

"$replay" --seed 1 --frames 1 --depth 24 --png "1:$work/headless.png" >/dev/null ||
  fail "the runner failed"

cp "$sounds/loopall.mp3" "$sounds/METSIT_1.WAV" "$work/"
cd "$work" || fail "no work directory"
SDL_AUDIODRIVER=dummy "$game" --window >game.log 2>&1 &
game_pid=$!

wait_for_game_window
eventually window_is 640x480
# At 1:1 the window shows the frame's pixels as they are: 16-bit colours would differ.
intro_shown() {
  import -window "$window" window.png
  count=$(differing window.png headless.png)
  why="the window differs from the headless 24-bit frame in $count pixels"
  [ "$count" = 0 ]
}
eventually intro_shown

# Peak memory so far, in KiB.
peak_kib() { awk '/^VmHWM:/ { print $2 }' "/proc/$game_pid/status"; }
before=$(peak_kib)
xdotool windowsize "$window" 8000 8000
within_screen() {
  geometry=$(window_geometry "$window")
  width=${geometry%%x*}
  height=${geometry#*x}
  height=${height%%+*}
  why="the window is $geometry, larger than the 1920 x 1080 screen"
  [ "$width" -le 1920 ] && [ "$height" -le 1080 ] && [ "$width" -gt 640 ]
}
eventually within_screen
eventually resized_to 1000x500
picture_in_window() {
  import -window "$window" window.png
  picture_between window.png 167 832 500
}
eventually picture_in_window
after=$(peak_kib)
# An 8000 x 8000 surface alone would be 244 MiB.
[ $((after - before)) -lt 65536 ] ||
  fail "peak memory grew by $(((after - before) / 1024)) MiB with the huge window"

xdotool mousemove --window "$window" 500 250 key Escape
wait_for_game_end
[ "$status" -eq 0 ] || fail "exit status $status after Escape"
echo "PASS"
