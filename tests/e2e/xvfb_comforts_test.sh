#!/usr/bin/env bash
# The settings file, pause, mute, volume, screenshot and a remapped key in the real program under
# Xvfb with a window manager (openbox) and a home of its own:
#   1. no settings: Alt+Enter, the window resized to 1000 x 700, Escape; the file remembers it;
#   2. started again: a 1000 x 700 window at the same place; P holds the picture still for 2 s
#      under the pause menu with the music paused in the mixer, P again lets it move; M mutes and unmutes, - and +
#      turn the mixer's volumes down and up a tenth; F12 saves a PNG equal to the headless
#      runner's frame of that number and seed;
#   3. with `bomb = B` in the file: Space drops nothing, B drops a bomb (the screenshot after it
#      equals the runner's frame with one bomb at the frame B was handled);
#   4. maximised, quit and started again: maximised; restored, it is where it was left;
#   5. started full screen, Alt+Enter: the window is where it was left, and stays so in the file.
# The message layer, in a 1280 x 960 window (the picture at exactly twice its size): paused, F12's
# "Screenshot saved" message stands across the top of the frame it saved, over the pause menu's
# panel and beyond it, then fades, leaving the panel alone and nothing else changed. Run through the window surface and
# through SDL's renderer (VONDRELIX_PRESENT=renderer).
# Usage: xvfb_comforts_test.sh GAME REPLAY SOUNDS_DIR. Exit status 77 means skipped.
set -u
game=$1
replay=$2
sounds=$3

. "$(dirname "$0")/common.sh"

need_tools Xvfb openbox xdotool xprop import convert compare identify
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

start_game() {
  : >game.log
  VONDRELIX_DEBUG=1 SDL_AUDIODRIVER=dummy "$game" "$@" >>game.log 2>&1 &
  game_pid=$!
  wait_for_game_window
  if [ "${VONDRELIX_PRESENT:-}" = renderer ]; then
    grep -q 'presenting through the renderer' game.log || fail "the renderer was asked for but not used"
  fi
}

# Waits for a line of the log matching the pattern; prints the last one that does.
wait_for_log() {
  eventually log_has "$1"
  grep -- "$1" game.log | tail -n1
}

# Waits for the settings file to hold a line.
wait_for_setting() { eventually settings_hold "$1"; }

quit_game() {
  xdotool key Escape
  wait_for_game_end
  [ "$status" -eq 0 ] || fail "exit status $status after Escape"
}

# "X Y W H" of the game's window, its client area as the root window sees it.
geometry() {
  xdotool getwindowgeometry --shell "$window" |
    awk -F= '/^X=/{x=$2} /^Y=/{y=$2} /^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print x, y, w, h}'
}

# Compares the screenshot of a log line with the runner's frame of that number and seed.
check_screenshot() {
  local line=$1 keys=${2:-}
  local path frame seed depth
  path=$(sed -n 's/.*screenshot \(.*\.png\) frame=.*/\1/p' <<<"$line")
  frame=$(sed -n 's/.* frame=\([0-9]*\) .*/\1/p' <<<"$line")
  seed=$(sed -n 's/.* seed=\([0-9]*\) .*/\1/p' <<<"$line")
  depth=$(sed -n 's/.* depth=\([0-9]*\) .*/\1/p' <<<"$line")
  [ -f "$path" ] || fail "no screenshot at $path"
  case $path in "$HOME/Pictures/vondrelix-"*.png) ;; *) fail "screenshot $path is not in ~/Pictures" ;; esac
  [ "$(identify -format '%wx%h' "$path")" = 640x480 ] || fail "the screenshot is not 640x480"
  local args=(--seed "$seed" --frames "$frame" --depth "$depth" --png "$frame:$work/runner.png")
  [ -n "$keys" ] && args+=(--keys "$keys")
  "$replay" "${args[@]}" >/dev/null || fail "the runner failed"
  convert "$work/runner.png" -crop 640x480+0+0 +repage runner-480.png
  local count
  count=$(compare -metric AE "$path" runner-480.png null: 2>&1)
  [ "$count" = 0 ] || fail "the screenshot differs from the runner's frame $frame in $count pixels"
}

# --- 1. The window's size and place are remembered. ---
[ -e "$settings" ] && fail "a settings file before the first start"
start_game
xdotool key alt+Return
windowed() {
  why="Alt+Enter left full screen on"
  ! xprop -id "$window" _NET_WM_STATE | grep -q FULLSCREEN
}
eventually windowed
# The game takes no move or resize in its first moments as the player's (the window system
# makes some of its own): resized again until the file says so.
for _ in $(seq 60); do
  xdotool windowsize "$window" 990 690
  xdotool windowsize "$window" 1000 700
  grep -qx "window_width = 1000" "$settings" 2>/dev/null && break
  sleep 0.5
done
wait_for_setting "window_width = 1000"
wait_for_setting "window_height = 700"
wait_for_setting "fullscreen = off"
read -r x1 y1 w1 h1 <<<"$(geometry)"
[ "${w1}x${h1}" = 1000x700 ] || fail "the window is ${w1}x${h1}"
quit_game

# --- 2. Started again: the same window; pause, sound keys, screenshot. ---
start_game
where_it_was() {
  read -r x2 y2 w2 h2 <<<"$(geometry)"
  why="started at $x2,$y2 ${w2}x${h2}, not at $x1,$y1 ${w1}x${h1}"
  [ "$x2 $y2 $w2 $h2" = "$x1 $y1 $w1 $h1" ]
}
eventually where_it_was
# The intro's picture stands still; play moves, and its music starts with it.
wait_for_motion play

# The message layer is checked over the paused picture, in a window twice the frame's size: the
# window taken back to 640 x 480 is the frame but for the message.
eventually resized_to 1280x960
xdotool key p
line=$(wait_for_log 'vondrelix: paused ')
case $line in *"paused=1 sound: music paused=1"*"effects paused=1"*) ;; *) fail "not paused in the mixer: $line" ;; esac
: >game.log
xdotool key F12
shot_line=$(wait_for_log 'vondrelix: screenshot ')
shot=$(sed -n 's/.*screenshot \(.*\.png\) frame=.*/\1/p' <<<"$shot_line")
# differences_from_shot PICTURE: WxH+X+Y of the pixels where the window's picture, taken back to
# 640 x 480, differs from the screenshot; empty where it differs nowhere.
differences_from_shot() {
  convert "$1" -sample 640x480\! "$1-640.png"
  [ "$(differing "$1-640.png" "$shot")" = 0 ] && return 0
  compare "$1-640.png" "$shot" -compose src -highlight-color white -lowlight-color black \
    "$1-diff.png" 2>/dev/null
  convert "$1-diff.png" -format '%@' info:
}
# message_over PICTURE X0 Y0 X1 Y1: true when the picture is the screenshot's frame with something
# drawn over it within X0,Y0 to X1,Y1 and nothing else changed; the differences in $box, their
# left edge in $left.
message_over() {
  local w h y
  box=$(differences_from_shot "$1")
  [ -n "$box" ] || return 1
  IFS='x+' read -r w h left y <<<"$box"
  [ "$left" -ge "$2" ] && [ "$y" -ge "$3" ] && [ $((left + w)) -le "$4" ] && [ $((y + h)) -le "$5" ]
}
# The pause menu's panel (port/menu.cpp: 500 x 448 in the middle), with a pixel's slack for the
# scaling back.
panel="69 15 571 465"
# "Screenshot saved: NAME" across the top, beyond the panel's left edge, then, once it has faded,
# the panel alone.
saved_shown() {
  import -window "$window" saved.png
  why="no \"Screenshot saved\" message across the top of the paused picture (${box:-none})"
  message_over saved.png 0 0 640 465 && [ "$left" -lt 60 ]
}
# Looked for at once: the message stands for two seconds and a half.
eventually saved_shown
check_screenshot "$shot_line"
paused_alone() {
  import -window "$window" paused-a.png
  why="the screenshot's message did not fade to the menu's panel alone (${box:-none})"
  # shellcheck disable=SC2086
  message_over paused-a.png $panel
}
eventually paused_alone
sleep 2
import -window "$window" paused-b.png
count=$(differing paused-a.png paused-b.png)
[ "$count" = 0 ] || fail "the picture changed in $count pixels while paused"

xdotool key p
line=$(wait_for_log 'vondrelix: resumed ')
case $line in *"music paused=0"*) ;; *) fail "the music did not resume: $line" ;; esac
wait_for_motion resumed

xdotool key m
case $(wait_for_log 'vondrelix: muted ') in
  *"music paused=0 volume=0, effects paused=0 volume=0"*) ;;
  *) fail "M did not mute the mixer" ;;
esac
: >game.log
xdotool key m
case $(wait_for_log 'vondrelix: unmuted ') in *"volume=128, effects paused=0 volume=128"*) ;; *) fail "M did not unmute" ;; esac
xdotool key minus
case $(wait_for_log 'vondrelix: volume ') in *"music paused=0 volume=115, effects paused=0 volume=115"*) ;; *) fail "- did not turn it down a tenth" ;; esac
: >game.log
xdotool key KP_Add
case $(wait_for_log 'vondrelix: volume ') in *"volume=128, effects paused=0 volume=128"*) ;; *) fail "+ did not turn it up a tenth" ;; esac

: >game.log
xdotool key F12
check_screenshot "$(wait_for_log 'vondrelix: screenshot ')"
quit_game
wait_for_setting "music_volume = 10"
wait_for_setting "muted = off"

# --- 3. A remapped bomb key. ---
sed -i 's/^bomb = .*/bomb = B/' "$settings"
grep -qx 'bomb = B' "$settings" || fail "the settings file has no bomb line to change"
start_game
wait_for_motion play
xdotool key space key b
line=$(wait_for_log 'game key 32 ')
[ "$(grep -c 'game key 32 ' game.log)" = 1 ] || fail "Space still handed the game a bomb key"
frame=$(sed -n 's/.* frame=\([0-9]*\) .*/\1/p' <<<"$line")
echo "$((frame + 1)) space" >bomb.keys
xdotool key F12
check_screenshot "$(wait_for_log 'vondrelix: screenshot ')" "$work/bomb.keys"
quit_game

# --- 4. A window left maximised comes back maximised, and restored goes where it was left. ---
setting() { sed -n "s/^$1 = //p" "$settings"; }
start_game
placed_as_left() {
  left="$(setting window_width)x$(setting window_height)+$(setting window_x)+$(setting window_y)"
  placed=$(window_geometry "$window")
  why="the window is at $placed, not at $left as the settings file says"
  [ "$placed" = "$left" ]
}
eventually placed_as_left
# Openbox maximises and restores a window on a double click of its title bar.
title_double_click() {
  local w h x y
  IFS='x+' read -r w h x y <<<"$(window_geometry "$window")"
  xdotool mousemove $((x + w / 2)) $((y - 8)) click --repeat 2 --delay 100 1
}
maximized() {
  why="the window is not maximised"
  xprop -id "$window" _NET_WM_STATE | grep -q MAXIMIZED_HORZ
}
# Past the game's first moments, whose moves and resizes are taken as the window system's own.
wait_for_motion play
title_double_click
eventually maximized
wait_for_setting "window_maximized = on"
quit_game
start_game
eventually maximized
wait_for_motion play
title_double_click
restored_as_left() {
  placed=$(window_geometry "$window")
  maximized && placed="$placed, still maximised"
  why="restored at $placed, not at $left where it was left"
  [ "$placed" = "$left" ]
}
eventually restored_as_left
quit_game
wait_for_setting "window_maximized = off"

# --- 5. Started full screen, Alt+Enter: the window where it was left, the place kept. ---
sed -i -e 's/^fullscreen = .*/fullscreen = on/' -e 's/^window_width = .*/window_width = 1000/' \
  -e 's/^window_height = .*/window_height = 700/' -e 's/^window_x = .*/window_x = 300/' \
  -e 's/^window_y = .*/window_y = 200/' "$settings"
left=1000x700+300+200
start_game
eventually window_is 1920x1080+0+0
wait_for_motion play
xdotool key alt+Return
windowed_as_left() {
  placed=$(window_geometry "$window")
  why="Alt+Enter gave a window at $placed, not at $left where it was left"
  [ "$placed" = "$left" ]
}
eventually windowed_as_left
quit_game
IFS='x+' read -r _ _ left_x left_y <<<"$left"
wait_for_setting "window_x = $left_x"
wait_for_setting "window_y = $left_y"
echo "PASS"
