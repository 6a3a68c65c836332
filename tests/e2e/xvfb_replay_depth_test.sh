#!/usr/bin/env bash
# The depth a replay says, on every player: a run recorded in a window on a 16-bit desktop
# (Xvfb 640x480x16) says depth 16; the runner plays it to the trace of the same seed and presses
# at --depth 16 and to the game's screenshot, byte for byte, where --depth 24 draws another
# picture; the game's --replay plays it on a 24-bit desktop and holds that same picture.
# Usage: xvfb_replay_depth_test.sh GAME REPLAY SOUNDS_DIR. Exit status 77 means skipped.
set -u
game=$(realpath "$1")
replay=$(realpath "$2")
sounds=$3

. "$(dirname "$0")/record_replay.sh"
need_tools compare
begin_work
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
cmp -s end-16.png end.png || fail "--depth 16 draws another last frame than the replay"
# The control: the depth shows in the picture.
cmp -s end-24.png end.png && fail "--depth 24 draws the same picture: the test cannot tell"

# The game on a 24-bit desktop: the replay's 16 bits, the screenshot's picture again.
kill "$wm_pid" "$xvfb_pid" 2>/dev/null
wait 2>/dev/null
# A folder of its own: the first server's display file would be read before the second's is.
mkdir "$work/second"
start_xvfb 640x480x24 "$work/second" || fail "the second Xvfb did not start"
start_openbox "$work/second" || fail "openbox did not start"
cd "$work" || fail "no work folder"
: >game.log
VONDRELIX_DEBUG=1 SDL_AUDIODRIVER=dummy "$game" --window --replay "$here/run.vxreplay" \
  >>game.log 2>&1 &
game_pid=$!
wait_for_game_window
eventually log_has "vondrelix: replay ended"
xdotool key F12
eventually log_has "vondrelix: screenshot "
again=$(grep -- "screenshot " game.log | tail -n1 | sed -n 's/.*screenshot \(.*\) frame=.*/\1/p')
[ -f "$again" ] || fail "no screenshot of the replay's end ($again)"
differing=$(compare -metric AE "$again" "$here/run.png" null: 2>&1)
[ "$differing" = 0 ] || fail "the game's --replay ends on another picture ($differing pixels)"
grep -q "bits a pixel" game.log && fail "the game played the replay at another depth"
xdotool key Escape
wait_for_game_end
[ "$status" -eq 0 ] || fail "exit status $status after Escape in a replay"
echo PASS
