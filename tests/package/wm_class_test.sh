#!/bin/sh
# The game's window under Xvfb carries the class the menu entry's StartupWMClass names, even when
# the executable has another name, so a desktop ties the window to its menu entry and icon.
# Usage: wm_class_test.sh GAME SOUNDS_DIR DESKTOP_IN SCRATCH_DIR. Exit status 77 means skipped.
set -u
game=$1 sounds=$2 desktop_in=$3 scratch=$4

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
for tool in Xvfb xdotool xprop; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done
class=$(sed -n 's/^StartupWMClass=//p' "$desktop_in")
[ -n "$class" ] || fail "$desktop_in has no StartupWMClass"

rm -rf "$scratch"
mkdir -p "$scratch"
# Its sounds beside it, where it looks after the current folder.
cp "$game" "$scratch/renamed-game"
cp "$sounds/loopall.mp3" "$sounds/METSIT_1.WAV" "$scratch/"
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT
. "$(dirname "$0")/../../tools/xvfb.sh"
start_xvfb 640x480x24 "$scratch" || fail "Xvfb did not start"

(cd / && exec env SDL_AUDIODRIVER=dummy "$scratch/renamed-game") >"$scratch/game.log" 2>&1 &
game_pid=$!
window=""
for _ in $(seq 300); do
  window=$(xdotool search --onlyvisible --name 'ondrelix' 2>/dev/null | head -n1)
  [ -n "$window" ] && break
  kill -0 "$game_pid" 2>/dev/null || { cat "$scratch/game.log" >&2; fail "the game ended early"; }
  sleep 0.1
done
[ -n "$window" ] || fail "no window came up"
seen=$(xprop -id "$window" WM_CLASS)
[ "$seen" = "WM_CLASS(STRING) = \"$class\", \"$class\"" ] ||
  fail "the window's class is $seen, the menu entry expects $class"
echo "window class $class, as the menu entry's StartupWMClass"
