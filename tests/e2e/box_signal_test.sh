#!/usr/bin/env bash
# A close signal (SIGTERM, SIGINT, SIGHUP) while a warning box is open under a real X server
# (Xvfb): the box goes, its process too, and the game ends with the status it would have had
# once the box was closed (1: a sound failure). Then the same with a music file that makes the
# decoder print notices while standard error is closed at start: the game plays on until SIGTERM.
# Usage: box_signal_test.sh GAME SOUNDS_DIR. Exit status 77 means skipped.
set -u
game=$1
sounds=$2

. "$(dirname "$0")/common.sh"

need_tools Xvfb xwininfo

work=$(mktemp -d)
# A settings file of its own: the player's is neither read nor changed.
export XDG_CONFIG_HOME="$work/config"
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

. "$(dirname "$0")/../../tools/xvfb.sh"
start_xvfb 640x480x24 "$work" || fail "Xvfb did not start"
# Job control, so that a game started in the background does not begin with SIGINT ignored.
set -m

# The box's window, by its title (set as UTF-8, which xdotool's search does not read).
box_shown() { xwininfo -root -tree 2>/dev/null | grep -q '"Warning"'; }

mkdir "$work/run"
cp "$sounds/METSIT_1.WAV" "$work/run/"  # no music: a box at start
cd "$work/run" || fail "no work folder"
for signal in TERM INT HUP; do
  SDL_AUDIODRIVER=dummy "$game" >"$work/game.log" 2>&1 &
  game_pid=$!
  box_up() {
    why="SIG$signal: no warning box came up"
    box_shown
  }
  eventually box_up
  box_process=$(cat /proc/"$game_pid"/task/*/children 2>/dev/null)
  kill -"$signal" "$game_pid"
  wait_for_game_end
  [ "$status" -eq 1 ] || fail "SIG$signal during the box: exit status $status, not 1"
  box_shown && fail "SIG$signal: the box is still shown"
  for pid in $box_process; do
    kill -0 "$pid" 2>/dev/null && fail "SIG$signal: the box's process $pid lives on"
  done
  grep -q 'zvukovy engine: File not found' "$work/game.log" ||
    fail "SIG$signal: the box's message is lost"
done

# Standard error closed, and a music file whose second half is random bytes, so that the decoder
# prints notices while the music plays.
rm -f "$work/run"/*
cp "$sounds/METSIT_1.WAV" "$work/run/"
size=$(stat -c %s "$sounds/loopall.mp3")
{ head -c $((size / 2)) "$sounds/loopall.mp3"; head -c $((size / 2)) /dev/urandom; } \
  >"$work/run/loopall.mp3"
(exec 2>&-; SDL_AUDIODRIVER=dummy exec "$game" >"$work/game.log") &
game_pid=$!
# The intro lasts over three seconds; the music follows, and the decoder's notices once it reads
# into the random half.
music_read_past_half() {
  why="the music was not read into its random half"
  for fd in /proc/"$game_pid"/fd/*; do
    [ "$(readlink "$fd")" = "$work/run/loopall.mp3" ] || continue
    position=$(awk '/^pos:/ { print $2 }' /proc/"$game_pid"/fdinfo/"${fd##*/}" 2>/dev/null)
    [ "${position:-0}" -gt $((size / 2)) ] && return 0
  done
  return 1
}
eventually music_read_past_half
kill -0 "$game_pid" 2>/dev/null || fail "the game ended by itself with standard error closed"
kill -TERM "$game_pid"
wait_for_game_end
[ "$status" -eq 0 ] || fail "standard error closed: exit status $status after SIGTERM"
echo "PASS"
