#!/bin/sh
# Installs the build into a scratch prefix (no root, nothing outside it), checks the installed
# files, the menu entry, the AppStream data and the manual page (with their validators when the
# machine has them), then runs the installed game headless from its installed data folder until
# its music has started, closes it as the system does and expects a clean exit.
# Usage: install_and_run.sh BUILD_DIR SOURCE_DIR SCRATCH_DIR BINDIR DATADIR MANDIR APP_ID
set -eu
build=$1 source=$2 scratch=$3 bindir=$4 datadir=$5 mandir=$6 app_id=$7

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

rm -rf "$scratch"
mkdir -p "$scratch"
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 ||
  { cat "$scratch/install.log" >&2; fail "cmake --install into $prefix"; }

share=$prefix/$datadir/vondrelix
desktop=$prefix/$datadir/applications/$app_id.desktop
metainfo=$prefix/$datadir/metainfo/$app_id.metainfo.xml
man_page=$prefix/$mandir/man6/vondrelix.6.gz
doc=$prefix/$datadir/doc/vondrelix
for f in "$prefix/$bindir/vondrelix" "$desktop" "$metainfo" "$man_page" "$doc/copyright" \
  "$doc/changelog.gz" \
  "$prefix/$datadir/icons/hicolor/32x32/apps/$app_id.png" \
  "$prefix/$datadir/icons/hicolor/scalable/apps/$app_id.svg"; do
  [ -f "$f" ] || fail "not installed: $f"
done
[ -x "$prefix/$bindir/vondrelix" ] || fail "the game is not executable"

# Every size of the icon the asset tool made lands in the icon theme.
for png in "$source"/assets/icon/vondrelix-*.png; do
  size=${png##*/vondrelix-}
  size=${size%.png}
  cmp -s "$png" "$prefix/$datadir/icons/hicolor/${size}x$size/apps/$app_id.png" ||
    fail "the ${size} px icon is not installed"
done

# Only the game goes to bin/: the runner and the tests stay in the build tree.
bin_files=$(ls "$prefix/$bindir")
[ "$bin_files" = vondrelix ] || fail "bin/ holds more than the game: $bin_files"

for sound in loopall.mp3 METSIT_1.WAV; do
  cmp -s "$source/sounds/$sound" "$share/$sound" || fail "$share/$sound differs from sounds/$sound"
done

# The menu entry starts the game in the folder its sounds were installed to.
# Its window class is the one SDL gives the game's window on X11: the program's name.
for line in "Exec=vondrelix" "Icon=$app_id" "Path=$share" "StartupWMClass=vondrelix" \
  "Categories=Game;ArcadeGame;"; do
  grep -qxF "$line" "$desktop" || fail "$desktop lacks the line $line"
done
grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
  fail "$metainfo does not launch $app_id.desktop"

if command -v desktop-file-validate >/dev/null 2>&1; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
else
  echo "skipped: desktop-file-validate is not installed"
fi
if command -v appstreamcli >/dev/null 2>&1; then
  appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate $metainfo"
else
  echo "skipped: appstreamcli is not installed"
fi
if command -v man >/dev/null 2>&1; then
  MANWIDTH=80 man --warnings -l "$man_page" >/dev/null 2>"$scratch/man.err" ||
    fail "man -l $man_page"
  [ ! -s "$scratch/man.err" ] || { cat "$scratch/man.err" >&2; fail "man warns on $man_page"; }
else
  echo "skipped: man is not installed"
fi

# Play headless from the installed data folder. The disk audio driver writes what the game
# plays to a file: silence (zero bytes) through the intro, and the music once the intro's 201
# frames are over, so sound in the file shows the game found its files and kept running frames.
raw=$scratch/audio.raw
cd "$share"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$raw \
  "$prefix/$bindir/vondrelix" >"$scratch/stdout" 2>"$scratch/stderr" &
pid=$!
cd "$scratch"

heard_music() {
  [ -f "$raw" ] && [ "$(tail -c 88200 "$raw" | tr -d '\000' | head -c 1 | wc -c)" -gt 0 ]
}
show_output() {
  echo "--- stdout" >&2
  cat "$scratch/stdout" >&2
  echo "--- stderr" >&2
  cat "$scratch/stderr" >&2
}

# Generous limit: a slow machine may run the game well below its usual speed.
tenths=0
until heard_music; do
  if ! kill -0 "$pid" 2>/dev/null; then
    status=0
    wait "$pid" || status=$?
    show_output
    fail "the game ended by itself with status $status before its music started"
  fi
  [ "$tenths" -lt 600 ] || { kill -KILL "$pid"; show_output; fail "no music after 60 s"; }
  sleep 0.1
  tenths=$((tenths + 1))
done
# Two seconds more of play, then the system's close.
sleep 2
kill -0 "$pid" 2>/dev/null || { show_output; fail "the game ended by itself during play"; }
kill -TERM "$pid"
tenths=0
while kill -0 "$pid" 2>/dev/null && [ "$tenths" -lt 100 ]; do
  sleep 0.1
  tenths=$((tenths + 1))
done
if kill -0 "$pid" 2>/dev/null; then
  kill -KILL "$pid"
  show_output
  fail "the game did not end within 10 s of SIGTERM"
fi
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || { show_output; fail "the game ended with status $status after SIGTERM"; }
# SDL's disk driver announces itself on stderr; anything else there is the game's complaint.
grep -v -e '^CRITICAL: You are using the SDL disk i/o audio driver!$' \
  -e '^CRITICAL:  Writing to file \[.*\]\.$' "$scratch/stderr" >"$scratch/errors" || true
[ ! -s "$scratch/errors" ] || { show_output; fail "the game printed on stderr"; }
echo "installed into $prefix; played from $share and closed cleanly"
