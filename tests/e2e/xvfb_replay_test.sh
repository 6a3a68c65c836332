#!/usr/bin/env bash
# Replays in the real program under Xvfb with a window manager and a home of its own: played
# with keys, paused, F12 saves a PNG and F9 a .vxreplay of the same run; the headless runner
# makes the PNG's picture again, pixel for pixel, from either file; `vondrelix --replay` of the
# PNG plays it in the window and ends holding that frame, which an F12 then saves again.
# Usage: xvfb_replay_test.sh GAME REPLAY SOUNDS_DIR. Exit status 77 means skipped.
set -u
game=$1
replay=$2
sounds=$3

. "$(dirname "$0")/common.sh"

need_tools Xvfb openbox xdotool convert compare identify
need_sounds "$sounds"

begin_work

. "$(dirname "$0")/../../tools/xvfb.sh"
start_xvfb 1280x1024x24 "$work" || fail "Xvfb did not start"
start_openbox "$work" || fail "openbox did not start"

export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
mkdir -p "$HOME"
cp "$sounds/loopall.mp3" "$sounds/METSIT_1.WAV" "$work/"
cd "$work" || fail "no work directory"

start_game() {
  : >game.log
  VONDRELIX_DEBUG=1 SDL_AUDIODRIVER=dummy "$game" --window "$@" >>game.log 2>&1 &
  game_pid=$!
  wait_for_game_window
}
# The runner's last frame of a replay, cut to the screenshot's 640 x 480.
runner_end() {
  "$replay" --replay "$1" --png "end:$work/end.png" >/dev/null || fail "the runner failed on $1"
  convert "$work/end.png" -crop 640x480+0+0 +repage "$2"
}
same_picture() {
  local count
  count=$(differing "$1" "$2")
  [ "$count" = 0 ] || fail "$3: $count pixels differ"
}

# --- Played, paused, F12 and F9. ---
start_game
# The intro is a still picture: play has begun once the picture moves.
wait_for_motion play
play_keys Left space Right space Left space
pause_and_save
[ -f "$shot" ] || fail "no screenshot at $shot"
case $saved in "$XDG_DATA_HOME/vondrelix/replays/vondrelix-"*.vxreplay) ;;
  *) fail "the replay $saved is not in the replays folder" ;; esac
grep -q '^[0-9]* space$' "$saved" || fail "the replay holds no bomb: $(cat "$saved")"
grep -q '^[0-9]* left$' "$saved" || fail "the replay holds no steering: $(cat "$saved")"

# --- The runner makes the picture again from the PNG and from the .vxreplay. ---
runner_end "$shot" from-png.png
same_picture "$shot" from-png.png "the runner's frame of the PNG's run"
runner_end "$saved" from-file.png
same_picture "$shot" from-file.png "the runner's frame of the .vxreplay"

# --- The game plays the PNG's run and holds its last frame. ---
start_game --replay "$shot"
eventually log_has "vondrelix: replay ended"
# The player's keys are not the replay's: the frame held stays the run's.
xdotool key Left space
xdotool key F12
eventually log_has "vondrelix: screenshot " 1
again=$(logged_path screenshot)
[ -f "$again" ] && [ "$again" != "$shot" ] || fail "no second screenshot ($again)"
same_picture "$shot" "$again" "the frame the replay ended on"
xdotool key Escape
wait_for_game_end
[ "$status" -eq 0 ] || fail "exit status $status after Escape in a replay"
echo PASS
