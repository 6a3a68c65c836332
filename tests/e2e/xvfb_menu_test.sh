#!/usr/bin/env bash
# The pause menu in the real program under Xvfb with a window manager (openbox), keys sent by
# xdotool: P opens it over the held picture; the music two tenths down; full screen off through
# the game's own switch; the language Czech; Bomb remapped to Z in Controls; Escape back and
# Escape again to play.
# Then Z drops a bomb and Space does not, and the settings file holds every change.
# Usage: xvfb_menu_test.sh GAME SOUNDS_DIR. Exit status 77 means skipped.
set -u
game=$1
sounds=$2

. "$(dirname "$0")/common.sh"

need_tools Xvfb openbox xdotool xprop import compare
need_sounds "$sounds"

begin_work

. "$(dirname "$0")/../../tools/xvfb.sh"
start_xvfb 1920x1080x24 "$work" || fail "Xvfb did not start"
start_openbox "$work" || fail "openbox did not start"

export HOME="$work/home" XDG_CONFIG_HOME="$work/config"
mkdir -p "$HOME"
settings="$XDG_CONFIG_HOME/vondrelix/settings.ini"
cp "$sounds/loopall.mp3" "$sounds/METSIT_1.WAV" "$work/"
cd "$work" || fail "no work directory"

# Each key waits for the one before to be handled: the window's picture changes with each.
shown_again() {
  import -window "$window" after.png
  why="the menu did not change after $pressed"
  [ "$(differing before.png after.png)" != 0 ]
}
menu_key() {
  pressed=$1
  import -window "$window" before.png
  xdotool key "$pressed"
  eventually shown_again
}

VONDRELIX_DEBUG=1 SDL_AUDIODRIVER=dummy "$game" >game.log 2>&1 &
game_pid=$!
wait_for_game_window
wait_for_motion play

xdotool key p
eventually log_has 'vondrelix: paused '
# The line comes before the picture with the menu is shown, which a slow (sanitizer) build shows
# a moment later: waited for until two pictures in a row are the same.
menu_shown() {
  import -window "$window" held-a.png
  import -window "$window" held-now.png
  why="the picture did not come to rest under the menu"
  [ "$(differing held-a.png held-now.png)" = 0 ]
}
eventually menu_shown
# Held still under it: a second later the window is the same.
sleep 1
import -window "$window" held-b.png
[ "$(differing held-a.png held-b.png)" = 0 ] || fail "the picture moved under the menu"

# Music: down to it, two tenths quieter.
menu_key Down
menu_key Left
menu_key Left
eventually settings_hold "music_volume = 8"
# Full screen, three lines down: Enter is the game's own switch, to a window.
menu_key Down
menu_key Down
menu_key Down
xdotool key Return
windowed() {
  why="the menu's Full screen did not leave full screen"
  window=$(game_window)
  [ -n "$window" ] && ! xprop -id "$window" _NET_WM_STATE | grep -q FULLSCREEN
}
eventually windowed
eventually settings_hold "fullscreen = off"
# The language, three lines further: English, then Czech, the menu redrawn in it at once.
menu_key Down
menu_key Down
menu_key Down
menu_key Right
eventually log_has 'vondrelix: language en '
menu_key Right
eventually log_has 'vondrelix: language cs '
eventually settings_hold "language = cs"
# Controls, the next line; Bomb is its third line.
menu_key Down
menu_key Return
menu_key Down
menu_key Down
menu_key Return
menu_key z
eventually settings_hold "bomb = Z"
# Back to the main page, then to play.
menu_key Escape
: >game.log
xdotool key Escape
eventually log_has 'vondrelix: resumed '
wait_for_motion resumed

# Space drops nothing now; Z hands the game its bomb key. The keys are handled in order, so once
# Z's line is there, Space's would be too.
xdotool key space z
eventually log_has 'game key 32 '
[ "$(grep -c 'game key 32 ' game.log)" = 1 ] || fail "Space still handed the game its bomb key"

xdotool key Escape
wait_for_game_end
[ "$status" -eq 0 ] || fail "exit status $status after Escape"
for line in "music_volume = 8" "effects_volume = 10" "fullscreen = off" "bomb = Z" \
  "pad_pause = start, y" "language = cs"; do
  settings_hold "$line" || fail "$why"
done
echo "PASS"
