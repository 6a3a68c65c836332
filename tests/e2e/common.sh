# Sourced by the end-to-end scripts: skip and fail (exit 77 means skipped, and a failure shows
# the game's log from $work), the game's visible window, and a screenshot region's brightness.
skip() { echo "SKIP: $*"; exit 77; }
fail() {
  echo "FAIL: $*"
  [ -f "$work/game.log" ] && sed 's/^/  game: /' "$work/game.log"
  exit 1
}

# The id of the game's visible window, empty when none is shown.
game_window() { xdotool search --onlyvisible --name 'ondrelix' 2>/dev/null | head -n1; }

# Waits up to 15 s for the game ($game_pid) to show its window; sets window.
wait_for_game_window() {
  window=""
  for _ in $(seq 150); do
    window=$(game_window)
    [ -n "$window" ] && return 0
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended before showing its window"
    sleep 0.1
  done
  fail "no window came up"
}

# Brightest value in a region (W x H + X + Y) of a picture, 0 when all of it is black.
brightest() { convert "$1" -crop "$2" +repage -format '%[fx:maxima]' info:; }
