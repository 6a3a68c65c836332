# shellcheck shell=bash
# Sourced by the Windows tests (tests/windows/*.sh) after tests/e2e/common.sh: Wine in a prefix of
# the test's own (a copy of the one the windows.wine_prefix test makes), on an Xvfb of its own,
# with a home of its own so that the player's folders are neither read nor changed; and the
# program's start, intro and play as a player sees them.

# start_wine TEMPLATE_PREFIX [USER]: sets wine, WINEPREFIX and the rest, and ends the prefix's
# server when the script exits. With USER (its name in the locale's character set), a new prefix
# whose Windows user, and so its profile folder, has that name.
start_wine() {
  wine=/usr/lib/wine/wine64
  [ -x "$wine" ] || wine=$(command -v wine) || skip "Wine is not installed (tools/windows.sh deps)"
  [ -f "$1/system.reg" ] || fail "no Wine prefix in $1 (the windows.wine_prefix test makes it)"
  export HOME="$work/home" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  export WINEPREFIX="$work/prefix"
  mkdir -p "$HOME"
  trap 'wineserver -k 2>/dev/null; end_work' EXIT
  if [ -n "${2:-}" ]; then
    USER=$2 "$wine" wineboot --init >/dev/null 2>&1
    export USER="$2"
  else
    cp -a "$1" "$WINEPREFIX"
  fi
  # One server for all the runs of the test, instead of one started per program.
  wineserver -p 60
}

# The X server every Wine program of the test uses: Wine's desktop takes its size from the display
# of the first program of a session; the screen is 640 x 480 unless given (WxHxDEPTH).
start_wine_display() {
  unset SDL_VIDEODRIVER
  need_tools Xvfb xdotool xprop import convert compare
  . "$(dirname "$0")/../../tools/xvfb.sh"
  start_xvfb "${1:-640x480x24}" "$work" || fail "Xvfb did not start"
}

# A Windows folder's Unix path, and a Unix path's Windows one.
unix_path() { "$wine" winepath -u "$1" 2>/dev/null; }
windows_path() { "$wine" winepath -w "$1" 2>/dev/null; }
# A folder the system names (%APPDATA%, %LOCALAPPDATA%), as a Unix path.
system_folder() { unix_path "$("$wine" cmd /c echo "%$1%" 2>/dev/null | tr -d '\r')"; }

# The intro as the Windows runner draws it at 16 bits, to hold the screen against.
runner_intro() {
  (cd "$work" && "$wine" "$1" --seed 1 --frames 2 --png 2:runner-intro.png >/dev/null) ||
    fail "the runner made no intro frame"
}

# Fraction of white pixels in a region (W x H + X + Y) of a screenshot.
white_fraction() {
  convert "$1" -crop "$2" +repage -fill black +opaque white -format '%[fx:mean]' info:
}

# The game's window with the intro exactly as the runner's, once Wine has put the full-screen
# window in place (it may first show it elsewhere).
intro_on_screen() {
  import -window root "$work/intro.png"
  different=$(differing "$work/intro.png" "$work/runner-intro.png" || true)
  why="the intro on screen differs from the runner's in $different pixels"
  [ "$different" = 0 ]
}
# Play after the intro's 201 frames: the desert band at the bottom, which the intro leaves white.
play_on_screen() {
  import -window root "$work/play.png"
  why="play did not begin (the bottom of the screen stays white)"
  [ "$(white_fraction "$work/play.png" 640x60+0+410)" != 1 ]
}
# The game's window, while no warning box has come up instead (a sound not found).
window_without_box() {
  no_warning_box || fail "a warning box came up: $(grep Warning "$work/game.log")"
  window_shown
}
# No warning box is open.
no_warning_box() {
  box=$(xdotool search --onlyvisible --name '^Warning$' 2>/dev/null | head -n 1)
  [ -z "$box" ]
}

# plays FOLDER PROGRAM [ARG...]: starts PROGRAM (a Windows or Unix path) with FOLDER as the
# current folder and checks what a player sees: the window, the intro as the runner's, no warning
# box, play (then the keys of play_keys), and status 0 after Escape. The game's output goes to
# $work/game.log; the window's icon sizes to icons ("16x16 32x32 ").
plays() {
  folder=$1
  shift
  (cd "$folder" && exec "$wine" "$@" >"$work/game.log" 2>&1) &
  game_pid=$!
  eventually window_without_box
  eventually intro_on_screen
  # The sizes of the icon Wine gives the X window, from the window's big and small icons.
  icons=$(xprop -id "$window" _NET_WM_ICON 2>/dev/null | grep -o 'Icon ([0-9]* x [0-9]*)' |
    tr -dc '0-9x \n' | tr -d ' ' | sort -n | tr '\n' ' ')
  eventually play_on_screen
  no_warning_box || fail "a warning box is open during play"
  # Keys a test asks for during play (play_keys="F12 m"), each given its own frames.
  for key in ${play_keys:-}; do
    xdotool key "$key"
    sleep 0.5
  done
  xdotool key Escape
  wait_for_game_end
  [ "$status" -eq 0 ] || fail "status $status after Escape"
}
