#!/usr/bin/env bash
# The installer as a player uses it, under Wine and Xvfb: "setup.exe /S" installs for the user
# alone into %LOCALAPPDATA%\Programs\Vondrelix the game, its libraries, sounds and texts and an
# uninstaller, a Start-menu shortcut and an Add/Remove Programs entry (name, version, icon, size,
# uninstall commands), and once more over itself as an update; the installed game, started by its
# full path from another folder, plays and saves its settings and a screenshot; "Uninstall.exe /S"
# then removes every file and entry the installer made, and leaves the player's settings,
# screenshot and a file of the player's own. While the installed game runs, neither an install over
# it nor the uninstaller changes anything: each ends with a non-zero status, the files, shortcut and
# entry all kept.
# Usage: installer_test.sh SETUP RUNNER VERSION WINE_PREFIX. Exit status 77 means skipped.
set -u
setup=$1
runner=$2
version=$3
template=$4

. "$(dirname "$0")/../e2e/common.sh"
. "$(dirname "$0")/wine.sh"

[ -f "$setup" ] || fail "no $setup: build it first (cpack in the build folder, or tools/windows.sh build)"
begin_work
start_wine_display
start_wine "$template"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw"
runner_intro "$runner"

# Not "key": wine.sh's plays() names its keys so.
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vondrelix'
# reg_value NAME: the value of NAME under the uninstall key, empty when there is none.
reg_value() {
  "$wine" reg query "$uninstall_key" /v "$1" 2>/dev/null | tr -d '\r' |
    awk -v n="$1" '$1 == n { $1 = ""; $2 = ""; sub(/^  */, ""); print; exit }'
}

cp "$setup" "$work/setup.exe"
(cd "$work" && "$wine" setup.exe /S) || fail "the silent install failed with status $?"
local_app_data=$(system_folder LOCALAPPDATA)
app_data=$(system_folder APPDATA)
dir="$local_app_data/Programs/Vondrelix"
installed="Vondrelix.exe SDL2.dll SDL2_mixer.dll SDL2_ttf.dll loopall.mp3 METSIT_1.WAV README.txt
  LICENSE Uninstall.exe locale"
for f in $installed; do
  [ -s "$dir/$f" ] || fail "the install put no $f in $dir: $(ls "$dir" 2>&1)"
done
# The port's catalogues, where the game looks beside itself.
for lang in cs de; do
  [ -s "$dir/locale/$lang/LC_MESSAGES/vondrelix.mo" ] || fail "the install put no $lang catalogue"
done
cmp -s "$dir/loopall.mp3" "$(dirname "$0")/../../sounds/loopall.mp3" || fail "the music differs"
shortcut="$app_data/Microsoft/Windows/Start Menu/Programs/Vondrelix.lnk"
[ -s "$shortcut" ] || fail "no Start-menu shortcut $shortcut"
# The shortcut's target, as UTF-16 text inside the link.
iconv -f UTF-16LE -t UTF-8 "$shortcut" 2>/dev/null | grep -aq 'Programs\\Vondrelix\\Vondrelix.exe' ||
  strings "$shortcut" | grep -q 'Vondrelix.exe' || fail "the shortcut does not point at the game"
win_dir=$(windows_path "$dir")
for pair in "DisplayName=Vondrelix" "DisplayVersion=$version" \
  "DisplayIcon=$win_dir\\Vondrelix.exe,0" "InstallLocation=$win_dir" \
  "UninstallString=\"$win_dir\\Uninstall.exe\"" \
  "QuietUninstallString=\"$win_dir\\Uninstall.exe\" /S"; do
  got=$(reg_value "${pair%%=*}")
  [ "$got" = "${pair#*=}" ] || fail "${pair%%=*} is \"$got\", not \"${pair#*=}\""
done
size=$(reg_value EstimatedSize)
# KiB: at least the game and its libraries.
[ "$((size))" -ge $(($(du -sk --apparent-size "$dir" | cut -f1) / 2)) ] 2>/dev/null ||
  fail "EstimatedSize is \"$size\""
echo "installed: $(echo $installed | wc -w) files, the shortcut, the uninstall entry ($((size)) KiB)"
# Installed again over itself (an update): the same files in the same place, one entry.
(cd "$work" && "$wine" setup.exe /S) || fail "the second silent install failed"
[ "$(ls "$dir" | wc -l)" -eq "$(echo $installed | wc -w)" ] ||
  fail "after a second install the folder holds $(ls "$dir")"
[ "$(reg_value InstallLocation)" = "$win_dir" ] || fail "the second install moved the game"

# The installed game by its full path, from another folder: it finds its sounds beside it. During
# play F12 saves a screenshot in the Pictures folder and M (mute) writes the settings file.
mkdir -p "$work/elsewhere"
play_keys="F12 m" plays "$work/elsewhere" "$win_dir\\Vondrelix.exe"
! grep -q "zvukovy engine" "$work/game.log" || fail "the installed game did not find its sounds"
settings="$app_data/Vondrelix/settings.ini"
grep -q '^muted *= *on' "$settings" 2>/dev/null ||
  fail "the installed game kept no muted setting in $settings"
pictures=$(unix_path "$("$wine" reg query \
  'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders' /v 'My Pictures' \
  2>/dev/null | tr -d '\r' | sed -n 's/^ *My Pictures *REG_[A-Z_]* *//p')")
screenshot=$(ls "$pictures"/vondrelix-*.png 2>/dev/null | head -n 1)
[ -s "$screenshot" ] || fail "F12 saved no screenshot in $pictures"
echo "my notes" >"$dir/notes.txt"

# The same game running: a silent install over it and the uninstaller (run in place, _?=, so that
# its own status is the one seen: from elsewhere it hands over to a copy of itself and ends with 0)
# fail, and every file, the shortcut and the entry stay. Before, both ended with 0: the install
# kept the old game and the uninstall removed the entry and the shortcut and left the game behind.
all_there() {
  for f in $installed; do [ -s "$dir/$f" ] || fail "$1: $f is gone from $dir"; done
  [ -s "$shortcut" ] || fail "$1: the Start-menu shortcut is gone"
  [ "$(reg_value InstallLocation)" = "$win_dir" ] || fail "$1: the uninstall entry is gone"
}
game_sum=$(md5sum <"$dir/Vondrelix.exe")
(cd "$work/elsewhere" && exec "$wine" "$win_dir\\Vondrelix.exe" >"$work/game.log" 2>&1) &
game_pid=$!
eventually window_without_box
(cd "$work" && "$wine" setup.exe /S)
status=$?
[ "$status" -ne 0 ] || fail "a silent install over the running game ended with status 0"
all_there "an install over the running game"
[ "$(md5sum <"$dir/Vondrelix.exe")" = "$game_sum" ] || fail "the running game's file changed"
(cd "$work" && "$wine" "$win_dir\\Uninstall.exe" /S "_?=$win_dir")
status=$?
[ "$status" -ne 0 ] || fail "the uninstaller ended with status 0 while the game ran"
all_there "the uninstaller while the game ran"
xdotool key Escape
wait_for_game_end
[ "$status" -eq 0 ] || fail "the game ended with status $status"
echo "with the game running, the install and the uninstall failed and changed nothing"
echo "the installed game played from another folder, saved a screenshot and its settings"

# The uninstaller copies itself away and runs from there, so its end is the folder's state.
(cd "$work" && "$wine" "$win_dir\\Uninstall.exe" /S) || fail "the silent uninstall failed"
uninstalled() {
  left=""
  for f in $installed; do [ -e "$dir/$f" ] && left="$left $f"; done
  why="the uninstall left$left"
  [ -z "$left" ]
}
eventually uninstalled
key_gone() {
  why="the uninstall entry is still there"
  ! "$wine" reg query "$uninstall_key" >/dev/null 2>&1
}
eventually key_gone
[ ! -e "$shortcut" ] || fail "the Start-menu shortcut is still there"
[ "$(ls "$dir")" = notes.txt ] || fail "the uninstall left $(ls "$dir") (only notes.txt is the player's)"
[ -s "$settings" ] || fail "the uninstall removed the player's settings"
[ -s "$screenshot" ] || fail "the uninstall removed the screenshot"
echo "uninstalled: none of its files, the shortcut and the entry gone; the player's files kept"
