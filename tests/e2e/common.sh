# Sourced by the end-to-end scripts: skip and fail (exit 77 means skipped, and a failure shows
# the game's log from $work), waiting for a state with a deadline, the game's visible window, and
# a screenshot region's brightness.
skip() { echo "SKIP: $*"; exit 77; }
# Skips unless every tool named is installed.
need_tools() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
  done
}
# Skips unless the folder holds the game's two sounds.
need_sounds() {
  for sound in loopall.mp3 METSIT_1.WAV; do
    [ -f "$1/$sound" ] || skip "$1/$sound is missing"
  done
}
fail() {
  echo "FAIL: $*"
  [ -f "$work/game.log" ] && sed 's/^/  game: /' "$work/game.log"
  exit 1
}

# How long a state may take to come about: generous, for a machine loaded by other builds and
# for the sanitizers' slower frames. Nothing passes by waiting: each check is of the state itself.
deadline_seconds=${VX_E2E_DEADLINE:-90}

# eventually CHECK [ARG...]: runs CHECK until it succeeds; fails with the reason CHECK left in
# $why when it has not by the deadline, or at once when the game ($game_pid) has ended.
eventually() {
  why="$1 did not hold"
  end=$(($(date +%s) + deadline_seconds))
  while ! "$@"; do
    # Looked at once more: the game may have ended between the check and this look (the very
    # state wait_for_game_end waits for).
    if [ -n "${game_pid:-}" ] && ! kill -0 "$game_pid" 2>/dev/null && ! "$@"; then
      fail "the game ended while waiting: $why"
    fi
    [ "$(date +%s)" -ge "$end" ] && fail "$why (after ${deadline_seconds} s)"
    sleep 0.2
  done
}

# The id of the game's visible window, empty when none is shown.
game_window() { xdotool search --onlyvisible --name 'ondrelix' 2>/dev/null | head -n1; }

# Sets window to the game's window once it is shown.
window_shown() {
  window=$(game_window)
  why="no window came up"
  [ -n "$window" ]
}
wait_for_game_window() { eventually window_shown; }

# The client area of a window as the X server has it: WxH+X+Y on the screen.
window_geometry() {
  xwininfo -id "$1" 2>/dev/null | awk '
    /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /Width:/ { w = $NF } /Height:/ { h = $NF }
    END { if (w != "") print w "x" h "+" x "+" y }'
}

# window_is WxH[+X+Y]: true once the game's window has that size (and place); sets window.
window_is() {
  window=$(game_window)
  geometry=$([ -n "$window" ] && window_geometry "$window")
  why="the window is ${geometry:-not shown}, not $1"
  case $1 in
    *+*) [ "$geometry" = "$1" ] ;;
    *) [ "${geometry%%+*}" = "$1" ] ;;
  esac
}

# Asks for the window's size until it has it: a display switch still settling may set the size
# back once after a single request.
resized_to() {
  window=$(game_window)
  [ -n "$window" ] && xdotool windowsize "$window" "${1%x*}" "${1#*x}" 2>/dev/null
  window_is "$1"
}

# Waits for the game ($game_pid) to end; its exit status in $status.
game_ended() {
  why="the game did not end"
  ! kill -0 "$game_pid" 2>/dev/null
}
wait_for_game_end() {
  eventually game_ended
  wait "$game_pid"
  status=$?
  game_pid=""
}

# log_has PATTERN [COUNT]: game.log has at least COUNT (1) lines matching the pattern.
log_has() {
  why="no log line matching '$1'"
  [ "$(grep -c -- "$1" game.log)" -ge "${2:-1}" ]
}

# The path in game.log's last line saying "WHAT PATH frame=".
logged_path() { grep -- "$1 " game.log | tail -n1 | sed -n "s/.*$1 \\(.*\\) frame=.*/\\1/p"; }

# play_keys KEY...: in play, each key in turn once the one before has been handed to the game
# (its "game key" line in game.log) and the picture has moved on from it, so that each comes in
# frames of its own.
play_keys() {
  local key handed
  handed=$(grep -c 'game key ' game.log)
  for key in "$@"; do
    handed=$((handed + 1))
    xdotool key "$key"
    eventually log_has 'game key ' "$handed"
    wait_for_motion "key-$handed"
  done
}

# pause_and_save: P, then F12 and F9 on the held frame (shot and saved are set to their files),
# then Escape twice: the first closes the pause menu, the second ends the game.
pause_and_save() {
  xdotool key p
  eventually log_has "vondrelix: paused"
  xdotool key F12
  eventually log_has "vondrelix: screenshot "
  xdotool key F9
  eventually log_has "vondrelix: replay "
  shot=$(logged_path screenshot)
  saved=$(logged_path replay)
  xdotool key Escape
  eventually log_has "vondrelix: resumed"
  xdotool key Escape
  wait_for_game_end
  [ "$status" -eq 0 ] || fail "exit status $status after Escape"
}

# settings_hold LINE: the settings file ($settings) has that line.
settings_hold() {
  why="the settings file never held '$1': $(tr '\n' '|' <"$settings" 2>/dev/null)"
  grep -qx -- "$1" "$settings" 2>/dev/null
}

# wait_for_motion NAME: takes pictures of $window until two in a row differ (the game is
# moving), up to 30 s.
wait_for_motion() {
  import -window "$window" "$1-a.png"
  for _ in $(seq 60); do
    sleep 0.5
    import -window "$window" "$1-b.png"
    [ "$(differing "$1-a.png" "$1-b.png")" != 0 ] && return 0
    mv "$1-b.png" "$1-a.png"
  done
  fail "$1: the picture did not move"
}

# Brightest value in a region (W x H + X + Y) of a picture, 0 when all of it is black.
brightest() { convert "$1" -crop "$2" +repage -format '%[fx:maxima]' info:; }

# Pixels that differ between two pictures of one size.
differing() { compare -metric AE "$1" "$2" null: 2>&1; }

# picture_between FILE X0 X1 HEIGHT: true when columns 0..X0-1 and X1+1.. are black and columns
# X0 and X1 are not (the picture's edges, in a HEIGHT-row screenshot); else says which in why.
picture_between() {
  width=$(identify -format '%w' "$1")
  if [ "$2" -gt 0 ] && [ "$(brightest "$1" "${2}x$4+0+0")" != 0 ]; then
    why="the bar left of x $2 is not black"
  elif [ "$3" -lt $((width - 1)) ] &&
    [ "$(brightest "$1" "$((width - $3 - 1))x$4+$(($3 + 1))+0")" != 0 ]; then
    why="the bar right of x $3 is not black"
  elif [ "$(brightest "$1" "1x$4+$2+0")" = 0 ]; then
    why="the picture does not start at x $2"
  elif [ "$(brightest "$1" "1x$4+$3+0")" = 0 ]; then
    why="the picture does not end at x $3"
  else
    return 0
  fi
  return 1
}

# A scratch folder ($work) with a settings folder of its own (the player's is neither read nor
# changed), and whatever the script started (Xvfb, Xephyr, the window manager, the game) ended
# when it exits; VX_E2E_KEEP=1 keeps the folder.
begin_work() {
  work=$(mktemp -d)
  export XDG_CONFIG_HOME="$work/config"
  xvfb_pid=""
  xephyr_pid=""
  wm_pid=""
  game_pid=""
  trap end_work EXIT
}
end_work() {
  for pid in "$game_pid" "$wm_pid" "$xephyr_pid" "$xvfb_pid"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
  done
  wait 2>/dev/null
  if [ -n "${VX_E2E_KEEP:-}" ]; then echo "kept $work"; else rm -rf "$work"; fi
}
