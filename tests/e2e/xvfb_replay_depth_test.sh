#!/usr/bin/env bash
# The depth a replay says, on every player: a run recorded in a window on a 16-bit desktop
# (Xvfb 640x480x16) says depth 16; the runner plays it to the trace of the same seed and presses
# at --depth 16 and to the game's screenshot, byte for byte, where --depth 24 draws another
# picture; the game's --replay plays it on a 24-bit desktop and holds that same picture. A run
# switched to full screen and back into the window there (two Alt+Enters) says switch-depths
# 24 16, and the runner (which starts full screen) and the game's --replay on the 24-bit desktop
# end on its screenshot again.
# Usage: xvfb_replay_depth_test.sh GAME REPLAY SOUNDS_DIR. Exit status 77 means skipped.
set -u
game=$(realpath "$1")
replay=$(realpath "$2")
sounds=$(realpath "$3")

. "$(dirname "$0")/record_replay.sh"
need_tools compare
begin_work
top=$work
trap 'work=$top; end_work' EXIT
here=$work/recorded
mkdir "$here"
record_run "$game" "$sounds" 640x480x16 "$here/run"
header() { sed -n "s/^$1 //p" "$here/run.vxreplay"; }
[ "$(header depth)" = 16 ] || fail "a 16-bit desktop's window recorded depth $(header depth)"

# The runner: the replay's depth, the same run as the options give at --depth 16.
cd "$here" || fail "no folder"
grep -E '^[0-9]+ ' run.vxreplay >run.keys
"$replay" --replay run.vxreplay --trace --png end:end.png >replay.trace ||
  fail "the runner failed on the replay"
cmp -s end.png run.png || fail "the runner's last frame is not the game's screenshot"
for depth in 16 24; do
  "$replay" --seed "$(header seed)" --frames "$(header frames)" --depth $depth --keys run.keys \
    --trace --png "end:end-$depth.png" >"keys-$depth.trace" || fail "the runner failed at $depth"
done
cmp -s keys-16.trace replay.trace || fail "the replay's trace is not --depth 16's"
# Pixels: the PNGs carry their runs, which differ in the window's depth (the options' is 24).
differing=$(compare -metric AE end-16.png end.png null: 2>&1)
[ "$differing" = 0 ] || fail "--depth 16 draws another last frame than the replay ($differing)"
# The control: the depth shows in the picture.
differing=$(compare -metric AE end-24.png end.png null: 2>&1)
[ "$differing" != 0 ] || fail "--depth 24 draws the same picture: the test cannot tell"

# Switched to full screen (24 bits) and back into the window (the desktop's 16), on a desktop
# of its own. The runner takes the replay's depths at its switches, not its own window's 24.
kill "$wm_pid" "$xvfb_pid" 2>/dev/null
wait 2>/dev/null
work=$top/switching
mkdir "$work"
# shellcheck disable=SC2034 # record_run's keys
record_keys="Left space alt+Return space Right space alt+Return Left space Right space"
record_run "$game" "$sounds" 640x480x16 "$here/switched"
grep -q 'screenshot .* depth=16 ' "$work/game.log" ||
  fail "the switched run's screenshot is not of the 16-bit window: $(grep screenshot "$work/game.log")"
work=$top
cd "$here" || fail "no folder"
[ "$(grep -c '^[0-9]* alt+enter$' switched.vxreplay)" = 2 ] ||
  fail "the switched run holds no two switches: $(cat switched.vxreplay)"
"$replay" --replay switched.vxreplay --png end:switched-end.png >/dev/null ||
  fail "the runner failed on the switched replay"
differing=$(compare -metric AE switched-end.png switched.png null: 2>&1)
[ "$differing" = 0 ] ||
  fail "the runner ends the switched run on another picture ($differing pixels)"
cmp -s switched-end.png switched.png || fail "the runner's PNG of the switched run is not the game's"
grep -qx 'switch-depths 24 16' switched.vxreplay ||
  fail "the switched run says no switch-depths 24 16: $(sed -n 5p switched.vxreplay)"
# The control: the same run with the runner's own 24 bits at every switch (a version 1 file).
sed -e '1s/ 2$/ 1/' -e '/^switch-depths /d' switched.vxreplay >switched-v1.vxreplay
"$replay" --replay switched-v1.vxreplay --png end:switched-v1.png >/dev/null ||
  fail "the runner failed on the version 1 copy"
differing=$(compare -metric AE switched-v1.png switched.png null: 2>&1)
[ "$differing" != 0 ] || fail "a 24-bit window after the switch draws the same: the test cannot tell"

# The game on a 24-bit desktop: the replay's 16 bits, the screenshot's picture again.
kill "$wm_pid" "$xvfb_pid" 2>/dev/null
wait 2>/dev/null
# A folder of its own: the first server's display file would be read before the second's is.
mkdir "$work/second"
start_xvfb 640x480x24 "$work/second" || fail "the second Xvfb did not start"
start_openbox "$work/second" || fail "openbox did not start"
cd "$work" || fail "no work folder"
# play_in_game NAME: the game's --replay of NAME.vxreplay ends on NAME.png, at the replay's depths.
play_in_game() {
  : >game.log
  VONDRELIX_DEBUG=1 SDL_AUDIODRIVER=dummy "$game" --window --replay "$here/$1.vxreplay" \
    >>game.log 2>&1 &
  game_pid=$!
  wait_for_game_window
  eventually log_has "vondrelix: replay ended"
  xdotool key F12
  eventually log_has "vondrelix: screenshot "
  again=$(grep -- "screenshot " game.log | tail -n1 | sed -n 's/.*screenshot \(.*\) frame=.*/\1/p')
  [ -f "$again" ] || fail "$1: no screenshot of the replay's end ($again)"
  differing=$(compare -metric AE "$again" "$here/$1.png" null: 2>&1)
  [ "$differing" = 0 ] || fail "$1: the game's --replay ends on another picture ($differing pixels)"
  grep -q "bits a pixel" game.log && fail "$1: the game played the replay at another depth"
  xdotool key Escape
  wait_for_game_end
  [ "$status" -eq 0 ] || fail "$1: exit status $status after Escape in a replay"
}
play_in_game run
play_in_game switched
echo PASS
