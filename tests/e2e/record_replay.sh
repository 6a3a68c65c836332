#!/usr/bin/env bash
# Records a run through the real program, as a player would: under an Xvfb of the given screen
# (WxHxDEPTH) with a window manager, in a window, played with steering and bombs, paused, then
# F12 and F9. Writes OUT.png (the screenshot, carrying its replay) and OUT.vxreplay (F9's file)
# of the same held frame. The fixtures in tests/tools/recorded/ were made with it:
#   bash tests/e2e/record_replay.sh build/linux/bin/vondrelix sounds 640x480x24 \
#     tests/tools/recorded/linux-24
# and linux-16-switched with two display switches, given as xdotool's keys:
#   bash tests/e2e/record_replay.sh build/linux/bin/vondrelix sounds 640x480x16 \
#     tests/tools/recorded/linux-16-switched \
#     "Left space alt+Return space Right space alt+Return Left space Right space"
# Sourced by tests that record a run of their own (record_run GAME SOUNDS SCREEN OUT).
# Exit status 77 means skipped.
set -u

. "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# The keys, each given its own frames: a bomb early in play, steering, and more bombs.
record_keys="Left space Right space Left space Right space space Left space"

record_run() {
  local game sounds screen=$3 out=$4
  game=$(realpath "$1") sounds=$(realpath "$2")
  need_tools Xvfb openbox xdotool
  need_sounds "$sounds"
  # A test's own scratch folder, when it has begun one.
  [ -n "${work:-}" ] || begin_work
  . "$(dirname "${BASH_SOURCE[0]}")/../../tools/xvfb.sh"
  start_xvfb "$screen" "$work" || fail "Xvfb did not start"
  start_openbox "$work" || fail "openbox did not start"
  export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
  mkdir -p "$HOME"
  cp "$sounds/loopall.mp3" "$sounds/METSIT_1.WAV" "$work/"
  (
    cd "$work" || exit 1
    : >game.log
    VONDRELIX_DEBUG=1 SDL_AUDIODRIVER=dummy exec "$game" --window >>game.log 2>&1
  ) &
  game_pid=$!
  cd "$work" || fail "no work folder"
  wait_for_game_window
  # The intro is a still picture: play has begun once the picture moves.
  wait_for_motion play
  # shellcheck disable=SC2086  # the keys are words
  play_keys $record_keys
  pause_and_save
  [ -f "$shot" ] && [ -f "$saved" ] || fail "no screenshot ($shot) or replay ($saved)"
  grep -q '^[0-9]* space$' "$saved" || fail "the replay holds no bomb: $(cat "$saved")"
  cd - >/dev/null || fail "no folder to go back to"
  cp "$shot" "$out.png" && cp "$saved" "$out.vxreplay" || fail "cannot write $out"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  [ $# -eq 4 ] || [ $# -eq 5 ] || { echo "usage: $0 GAME SOUNDS_DIR WxHxDEPTH OUT [KEYS]" >&2; exit 2; }
  [ $# -eq 5 ] && record_keys=$5
  out=$(cd "$(dirname "$4")" && pwd)/$(basename "$4")
  record_run "$1" "$2" "$3" "$out"
  echo "recorded $out.png and $out.vxreplay"
fi
