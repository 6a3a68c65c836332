#!/usr/bin/env bash
# The settings file's faults in the real program under Xvfb (with openbox), each case from a
# settings folder of its own: the file set up, the game started in a window, M pressed (a setting
# changed), Escape (the game writes its settings as it ends), then the folder looked at: a link
# to a pipe and to a folder (left alone), a file near 64 KiB (kept as it is), temporary files of
# a killed save (cleared) and of a running one (kept), a binary file beside an older copy (kept
# as .old-2), a read-only folder (left alone, by root too), and no HOME at all (named).
# Usage: xvfb_settings_faults_test.sh GAME SOUNDS_DIR. Exit status 77 means skipped.
set -u
game=$1
sounds=$2

. "$(dirname "$0")/common.sh"

need_tools Xvfb openbox xdotool
need_sounds "$sounds"

begin_work
# The stand-in for a running game, and a folder made read-only, are undone however it ends.
running=""
trap '[ -n "$running" ] && kill "$running" 2>/dev/null; chmod -R u+w "$work" 2>/dev/null; end_work' EXIT

. "$(dirname "$0")/../../tools/xvfb.sh"
start_xvfb 1024x768x24 "$work" || fail "Xvfb did not start"
start_openbox "$work" || fail "openbox did not start"

cp "$sounds/loopall.mp3" "$sounds/METSIT_1.WAV" "$work/"
cd "$work" || fail "no work directory"

# play_and_mute [env ARG...]: one run that mutes and quits, its standard error in game.log.
play_and_mute() {
  : >game.log
  "$@" env VONDRELIX_DEBUG=1 SDL_AUDIODRIVER=dummy "$game" --window >>game.log 2>&1 &
  game_pid=$!
  wait_for_game_window
  xdotool key m
  eventually log_has ' muted frame='
  xdotool key Escape
  wait_for_game_end
  [ "$status" -eq 0 ] || fail "exit status $status"
}

# The lines of game.log matching a pattern.
lines_matching() { grep -c -- "$1" game.log; }

# Everything under a folder: names, types and link targets, for "nothing changed".
listing() { (cd "$1" && find . -printf '%p %y %l\n' | sort); }

export HOME="$work/home"
mkdir -p "$HOME"
case_folder() {
  export XDG_CONFIG_HOME="$work/$1"
  settings="$XDG_CONFIG_HOME/vondrelix/settings.ini"
  mkdir -p "$XDG_CONFIG_HOME/vondrelix"
}

# --- A settings file that is a link to a pipe, or to a folder: left alone, defaults. ---
for target in pipe folder; do
  case_folder "link-to-$target"
  if [ "$target" = pipe ]; then
    mkfifo "$XDG_CONFIG_HOME/elsewhere"
  else
    mkdir "$XDG_CONFIG_HOME/elsewhere"
    echo "the player's own" >"$XDG_CONFIG_HOME/elsewhere/mine.txt"
  fi
  ln -s "$XDG_CONFIG_HOME/elsewhere" "$settings"
  before=$(listing "$XDG_CONFIG_HOME")
  play_and_mute
  [ "$(listing "$XDG_CONFIG_HOME")" = "$before" ] ||
    fail "link to a $target: the folder changed: $(listing "$XDG_CONFIG_HOME")"
  [ "$(lines_matching "settings.ini: a $target, not a file")" = 1 ] ||
    fail "link to a $target: not one line saying so"
  [ "$(lines_matching 'settings.ini')" = 1 ] || fail "link to a $target: more than one line"
done

# --- A file of 65,020 bytes, near the 64 KiB the game reads: the rewrite would pass it. ---
case_folder near-the-limit
{
  for _ in $(seq 650); do printf '# %097d\n' 0; done
  printf '#x\nmusic_volume = 3\n'
} >"$settings"
[ "$(stat -c %s "$settings")" = 65020 ] || fail "the file is not 65,020 bytes"
cp "$settings" "$work/near-the-limit.ini"
play_and_mute
cmp -s "$settings" "$work/near-the-limit.ini" ||
  fail "near the limit: rewritten at $(stat -c %s "$settings") bytes"
[ "$(lines_matching 'settings.ini: the rewrite would be .* larger than 64 KiB; the file is kept')" = 1 ] ||
  fail "near the limit: not one line saying the file is kept"

# --- Temporary files left a minute ago by a killed save, and by a save of a game still running. ---
case_folder temporary-files
echo "music_volume = 3" >"$settings"
sh -c 'exit 0' &
gone=$!
wait "$gone"
sleep 600 &
running=$!
touch -d '1 minute ago' "$settings.tmp-$gone-0-12345" "$settings.tmp-$running-0-12345"
play_and_mute
kill "$running"
[ -e "$settings.tmp-$gone-0-12345" ] && fail "the killed save's temporary file is still there"
[ -e "$settings.tmp-$running-0-12345" ] || fail "the running game's temporary file was removed"
grep -qx 'muted = on' "$settings" || fail "the settings were not written"

# --- A binary settings file, with a copy kept aside before: the copy stays. ---
case_folder kept-aside
printf 'music_volume = 3\n\001\002' >"$settings"
echo "# my older copy" >"$settings.old"
play_and_mute
[ "$(cat "$settings.old")" = "# my older copy" ] || fail "the older copy was written over"
[ "$(od -An -c "$settings.old-2" | tr -d ' \n')" = 'music_volume=3\n001002' ] ||
  fail "the binary file is not kept as settings.ini.old-2"
[ "$(lines_matching "kept as $settings.old-2")" = 1 ] || fail "no line saying where it is kept"
grep -qx 'muted = on' "$settings" || fail "the settings were not written"

# --- A read-only settings folder (run as root too, whom no permission stops). ---
case_folder read-only-folder
echo "music_volume = 3" >"$settings"
chmod 555 "$XDG_CONFIG_HOME/vondrelix"
before=$(listing "$XDG_CONFIG_HOME")
play_and_mute
chmod 755 "$XDG_CONFIG_HOME/vondrelix"
[ "$(listing "$XDG_CONFIG_HOME")" = "$before" ] || fail "read-only folder: the folder changed"
[ "$(cat "$settings")" = "music_volume = 3" ] || fail "read-only folder: the file was replaced"
[ "$(lines_matching "its folder $XDG_CONFIG_HOME/vondrelix is read-only, not written")" = 1 ] ||
  fail "read-only folder: not one line saying so"

# --- No HOME and no XDG_CONFIG_HOME: one line says what is missing. ---
play_and_mute env -u HOME -u XDG_CONFIG_HOME
expected='vondrelix: no home folder: settings are not kept (neither HOME nor XDG_CONFIG_HOME is set)'
[ "$(grep -cxF -- "$expected" game.log)" = 1 ] || fail "no home: not one line saying what is missing"
grep -q 'no folder for the settings' game.log && fail "no home: the old line"

echo "PASS"
