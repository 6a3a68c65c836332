# Sourced by the package tests: play_from GAME FOLDER RUN starts GAME headless in FOLDER, waits
# until its music is heard, closes it as the system does and expects a clean exit; RUN names its
# output files. The disk audio driver writes what the game plays to a file: silence (zero bytes)
# through the intro, and the music once the intro's 201 frames are over, so sound in the file
# shows the game found its files and kept running frames. Needs fail() from the caller.
play_from() {
  game=$1 folder=$2 run=$3
  raw=$run.raw
  rm -f "$raw"
  (cd -P "$folder" && exec env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$raw" \
    "$game") >"$run.stdout" 2>"$run.stderr" &
  pid=$!
  # Generous limit: a slow machine may run the game well below its usual speed.
  tenths=0
  until heard_music "$raw"; do
    if ! kill -0 "$pid" 2>/dev/null; then
      status=0
      wait "$pid" || status=$?
      show_output "$run"
      fail "from $folder the game ended by itself with status $status before its music started"
    fi
    [ "$tenths" -lt 600 ] || { kill -KILL "$pid"; show_output "$run"; fail "no music after 60 s"; }
    sleep 0.1
    tenths=$((tenths + 1))
  done
  # Two seconds more of play, then the system's close.
  sleep 2
  kill -0 "$pid" 2>/dev/null || { show_output "$run"; fail "the game ended by itself during play"; }
  kill -TERM "$pid"
  tenths=0
  while kill -0 "$pid" 2>/dev/null && [ "$tenths" -lt 100 ]; do
    sleep 0.1
    tenths=$((tenths + 1))
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    show_output "$run"
    fail "the game did not end within 10 s of SIGTERM"
  fi
  status=0
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || { show_output "$run"; fail "the game ended with status $status after SIGTERM"; }
  # SDL's disk driver announces itself on stderr, and a sanitizer build says when the program's
  # path cannot be read (too long, or no /proc); anything else there is the game's complaint.
  grep -v -e '^CRITICAL: You are using the SDL disk i/o audio driver!$' \
    -e '^CRITICAL:  Writing to file \[.*\]\.$' \
    -e '^==[0-9]*==WARNING: reading executable name failed with errno [0-9]*, ' \
    "$run.stderr" >"$run.errors" || true
  [ ! -s "$run.errors" ] || { show_output "$run"; fail "the game printed on stderr"; }
  echo "played from $folder and closed cleanly"
}
heard_music() {
  [ -f "$1" ] && [ "$(tail -c 88200 "$1" | tr -d '\000' | head -c 1 | wc -c)" -gt 0 ]
}
show_output() {
  echo "--- stdout" >&2
  cat "$1.stdout" >&2
  echo "--- stderr" >&2
  cat "$1.stderr" >&2
}

