#!/usr/bin/env bash
# The portable zip as a player uses it, under Wine and Xvfb. Cases:
#   play       unpacked, started in its folder: the window's icon at 16 and 32 pixels, the intro
#              exactly as the runner draws it, play, Escape ends it with status 0
#   non-ascii  unpacked into a folder named with Czech and German letters and a space, in a Czech
#              locale whose code page is not UTF-8 (Windows-1250), and started by its full path
#              from another current folder: it finds its sounds there (no box) and plays; the
#              Windows user is "Jiří Dvořák", whose settings and screenshot are saved
#   scaled-desktop  on a 1920 x 1080 desktop scaled to 150 %: full screen fills the real pixels
#              (no blur), and a window is 640 x 480 points, 960 x 720 pixels
#   no-sounds  the program and its libraries alone: a warning box for each sound, "zvukovy
#              engine: File not found", status 1
# Usage: zip_test.sh CASE ZIP RUNNER WINE_PREFIX. Exit status 77 means skipped.
set -u
case=$1
zip=$2
runner=$3
template=$4

. "$(dirname "$0")/../e2e/common.sh"
. "$(dirname "$0")/wine.sh"

[ -f "$zip" ] || fail "no $zip: build it first (cpack in the build folder, or tools/windows.sh build)"
begin_work
name=$(basename "$zip" .zip)

if [ "$case" = non-ascii ]; then
  # A locale of the test's own: ISO-8859-2 file names on the Unix side, code page 1250 on the
  # Windows side, where UTF-8 bytes read as the local code page are other letters.
  need_tools localedef iconv
  mkdir -p "$work/locale"
  localedef -i cs_CZ -f ISO-8859-2 "$work/locale/cs_CZ.ISO-8859-2" >/dev/null 2>&1 ||
    skip "cannot make the cs_CZ.ISO-8859-2 locale (the locales package: tools/windows.sh deps)"
  export LOCPATH="$work/locale"
  export LC_ALL=cs_CZ.ISO-8859-2 LANG=cs_CZ.ISO-8859-2
  folder_utf8="Hry a Spiele/Vondřelix Grüße"
  folder="$work/$(printf '%s' "$folder_utf8" | iconv -f UTF-8 -t ISO-8859-2)"
else
  folder="$work/zip"
fi
mkdir -p "$folder"
(cd "$folder" && cmake -E tar xf "$zip") || fail "cannot unpack $zip"
game_dir="$folder/$name"
[ -f "$game_dir/Vondrelix.exe" ] || fail "no $name/Vondrelix.exe in the zip"

if [ "$case" = scaled-desktop ]; then
  start_wine_display 1920x1080x24
else
  start_wine_display
fi
if [ "$case" = non-ascii ]; then
  # The player's own folders (settings, Pictures) under a profile named in Czech too.
  start_wine "$template" "$(printf 'Jiří Dvořák' | iconv -f UTF-8 -t ISO-8859-2)"
else
  start_wine "$template"
fi
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw"
runner_intro "$runner"

case $case in
  play)
    plays "$game_dir" Vondrelix.exe
    # The program's own icon at the sizes Windows asks for, not one picture for both.
    [ "$icons" = "16x16 32x32 " ] || fail "the window's icons are ${icons:-none}, not 16x16 32x32"
    echo "the zip's game: its icon at 16 and 32, the intro as the runner's, play, Escape: status 0"
    ;;
  non-ascii)
    program=$(windows_path "$game_dir/Vondrelix.exe")
    # Wine reads the folder's name as a Windows program would see it.
    case $(printf '%s' "$program" | iconv -f ISO-8859-2 -t UTF-8) in
      *"\\$(printf '%s' "$folder_utf8" | tr / '\\')\\$name\\Vondrelix.exe") ;;
      *) fail "Wine names the program $program" ;;
    esac
    mkdir -p "$work/elsewhere"
    # During play F12 saves a screenshot and M (mute) writes the settings file.
    play_keys="F12 m" plays "$work/elsewhere" "$program"
    # A sound not found would have shown its box (and ended the game) before play.
    ! grep -q "zvukovy engine" "$work/game.log" || fail "a sound was not found"
    app_data=$(system_folder APPDATA)
    case $(printf '%s' "$app_data" | iconv -f ISO-8859-2 -t UTF-8) in
      */users/"Jiří Dvořák"/*) ;;
      *) fail "the profile is not Jiří Dvořák's: $app_data" ;;
    esac
    grep -q '^muted *= *on' "$app_data/Vondrelix/settings.ini" 2>/dev/null ||
      fail "no muted setting in $app_data/Vondrelix/settings.ini"
    # Wine's Pictures known folder, in the profile (reg's output is in the console's code page).
    pictures="$(system_folder USERPROFILE)/Pictures"
    ls "$pictures"/vondrelix-*.png >/dev/null 2>&1 || fail "F12 saved no screenshot in $pictures"
    echo "from another folder, by full path into \"$folder_utf8\": sounds found, play, status 0;" \
      "settings and a screenshot in Jiří Dvořák's profile"
    ;;
  scaled-desktop)
    # The desktop at 150 %, as many laptops ship.
    "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null ||
      fail "cannot set the desktop's scale"
    (cd "$game_dir" && exec "$wine" Vondrelix.exe >"$work/game.log" 2>&1) &
    game_pid=$!
    wait_for_game_window
    # Full screen: the picture at 1440 x 1080 in the screen's real pixels, bars either side.
    full_screen_picture() {
      import -window root "$work/full.png"
      picture_between "$work/full.png" 240 1679 1080
    }
    eventually full_screen_picture
    xdotool key alt+Return
    # A window of 640 x 480 points: 960 x 720 pixels.
    eventually window_is 960x720
    xdotool key Escape
    wait_for_game_end
    [ "$status" -eq 0 ] || fail "status $status after Escape"
    echo "at 150 %: full screen in real pixels, the window 960 x 720, Escape: status 0"
    ;;
  no-sounds)
    mkdir -p "$work/nosound"
    for f in Vondrelix.exe SDL2.dll SDL2_mixer.dll SDL2_ttf.dll; do
      cp "$game_dir/$f" "$work/nosound/"
    done
    (cd "$work/nosound" && exec "$wine" Vondrelix.exe >"$work/game.log" 2>&1) &
    game_pid=$!
    boxes=0
    # Enter closes each box; the next is counted once this one is gone.
    box_closed() { [ "$(xdotool search --onlyvisible --name '^Warning$' 2>/dev/null | head -n 1)" != "$box" ]; }
    end=$(($(date +%s) + deadline_seconds))
    while kill -0 "$game_pid" 2>/dev/null && [ "$(date +%s)" -lt "$end" ]; do
      box=$(xdotool search --onlyvisible --name '^Warning$' 2>/dev/null | head -n 1)
      if [ -n "$box" ]; then
        xdotool windowfocus "$box" key Return
        boxes=$((boxes + 1))
        while kill -0 "$game_pid" 2>/dev/null && ! box_closed; do sleep 0.05; done
      fi
      sleep 0.05
    done
    wait_for_game_end
    grep -q "zvukovy engine: File not found" "$work/game.log" ||
      fail "no \"zvukovy engine: File not found\""
    [ "$boxes" -ge 1 ] || fail "no warning box came up"
    [ "$status" -eq 1 ] || fail "status $status without the sounds"
    echo "without its sounds: $boxes warning boxes, \"zvukovy engine: File not found\", status 1"
    ;;
  *) fail "unknown case $case" ;;
esac
