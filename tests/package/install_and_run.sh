#!/bin/sh
# Installs the build into a scratch prefix (no root, nothing outside it), checks the installed
# files, the menu entry, the AppStream data and the manual page (with their validators when the
# machine has them), then runs the installed game headless from / and from a scratch folder until
# its music has started, closes it as the system does and expects a clean exit; last, the README's
# way to remove a source install takes away every file and folder the install made.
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

# The icon at every size a desktop asks for, as the asset tool made it, beside the scalable one.
for size in 16 24 32 48 64 128 256; do
  cmp -s "$source/assets/icon/png/vondrelix-$size.png" \
    "$prefix/$datadir/icons/hicolor/${size}x$size/apps/$app_id.png" ||
    fail "the ${size} px icon is not installed"
done

# Debian's lintian overrides are the CPack package's alone (the install component deb).
[ ! -e "$prefix/$datadir/lintian" ] || fail "a plain install has Debian's lintian overrides"

# Only the game goes to bin/: the runner and the tests stay in the build tree.
bin_files=$(ls "$prefix/$bindir")
[ "$bin_files" = vondrelix ] || fail "bin/ holds more than the game: $bin_files"

for sound in loopall.mp3 METSIT_1.WAV; do
  cmp -s "$source/sounds/$sound" "$share/$sound" || fail "$share/$sound differs from sounds/$sound"
done

# The game finds its sounds from any folder, so the menu entry needs no working folder.
for line in "Exec=vondrelix" "Icon=$app_id" "StartupWMClass=vondrelix" \
  "Categories=Game;ArcadeGame;"; do
  grep -qxF "$line" "$desktop" || fail "$desktop lacks the line $line"
done
! grep -q '^Path=' "$desktop" || fail "$desktop still sets a working folder"
# The port's catalogues where the installed game looks, and the entries in every language.
for lang in $(grep -v '^#' "$source/po/LINGUAS"); do
  [ -f "$prefix/$datadir/locale/$lang/LC_MESSAGES/vondrelix.mo" ] ||
    fail "not installed: $datadir/locale/$lang/LC_MESSAGES/vondrelix.mo"
  grep -q "^Comment\[$lang\]=" "$desktop" || fail "$desktop has no $lang comment"
  grep -q "<summary xml:lang=\"$lang\">" "$metainfo" || fail "$metainfo has no $lang summary"
  [ -f "$prefix/$mandir/$lang/man6/vondrelix.6.gz" ] ||
    fail "not installed: the $lang manual page $mandir/$lang/man6/vondrelix.6.gz"
done
LANGUAGE=cs SDL_AUDIODRIVER=dummy "$prefix/$bindir/vondrelix" --help 2>&1 |
  grep -q '^Použití: vondrelix' || fail "the installed game's --help is not in Czech"
grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
  fail "$metainfo does not launch $app_id.desktop"

if command -v desktop-file-validate >/dev/null 2>&1; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
else
  echo "skipped: desktop-file-validate is not installed"
fi
if command -v appstreamcli >/dev/null 2>&1; then
  appstreamcli validate --pedantic --no-net "$metainfo" >"$scratch/appstream.log" 2>&1 ||
    { cat "$scratch/appstream.log" >&2; fail "appstreamcli validate --pedantic $metainfo"; }
  ! grep -q '^[EW]: ' "$scratch/appstream.log" ||
    { cat "$scratch/appstream.log" >&2; fail "appstreamcli warns on $metainfo"; }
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

# The AppStream data: the developer in today's form, the sun's cigarette rated, a release entry
# with notes for this version, and screenshots that are the game's own frames, installed too.
grep -q '<developer id="[^"]*">' "$metainfo" && ! grep -q '<developer_name>' "$metainfo" ||
  fail "$metainfo: no <developer id=...>, or the old <developer_name>"
grep -q '<content_attribute id="drugs-tobacco">intense</content_attribute>' "$metainfo" ||
  fail "$metainfo: the smoking sun is not rated"
version=$("$prefix/$bindir/vondrelix" --version | sed 's/^vondrelix //')
sed -n "/<release version=\"$version\"/,/<\/release>/p" "$metainfo" | grep -q '<p>' ||
  fail "$metainfo: no release entry with notes for $version"
screenshots=$prefix/$datadir/vondrelix/screenshots
replay=$build/bin/vondrelix-replay
mkdir -p "$scratch/frames"
SDL_VIDEODRIVER=dummy "$replay" --seed 1 --frames 380 --png 380:"$scratch/frames/play.png" \
  >/dev/null || fail "the runner's frame 380"
SDL_VIDEODRIVER=dummy "$replay" --seed 1 --frames 585 --keys "$source/tests/tools/clear_level1.keys" \
  --png 585:"$scratch/frames/level-banner.png" >/dev/null || fail "the runner's frame 585"
shots=$(sed -n 's|.*<image[^>]*>.*/\([^/<]*\)</image>.*|\1|p' "$metainfo")
[ "$(echo "$shots" | wc -w)" -ge 2 ] || fail "$metainfo: fewer than two screenshots"
for shot in $shots; do
  # Pixels, not bytes: the shipped files may be packed tighter than the runner packs them.
  [ "$(compare -metric AE "$scratch/frames/$shot" "$screenshots/$shot" null: 2>&1)" = 0 ] ||
    fail "screenshot $shot is not installed as the game's own frame"
done

# Play headless from / and from a scratch folder, neither holding the sounds: the game finds
# them in its installed data folder.
. "$(dirname "$0")/play.sh"
mkdir -p "$scratch/elsewhere"
play_from "$prefix/$bindir/vondrelix" / "$scratch/from-root"
play_from "$prefix/$bindir/vondrelix" "$scratch/elsewhere" "$scratch/from-elsewhere"

# Where the system cannot name the program's folder, the path it was started by does. A copy of
# the prefix deeper than PATH_MAX (4096 bytes; /proc/self/exe cannot be read there), started by a
# relative path from a folder beside it:
deep=$scratch/deep
mkdir -p "$deep"
(
  # cd -P: a shell's own cd goes by the whole path, which is too long to open here.
  cd "$deep"
  name=$(printf '%0200d' 0)
  level=0
  while [ "$level" -lt 22 ]; do
    mkdir "$name"
    cd -P "$name"
    level=$((level + 1))
  done
  [ "$(pwd | wc -c)" -gt 4096 ] || fail "the deep folder is not past PATH_MAX"
  ! (cd "$(pwd)") 2>/dev/null || fail "the deep folder can be reached by its whole path"
  cp -R "$prefix" prefix
  mkdir elsewhere
  play_from "../prefix/$bindir/vondrelix" elsewhere "$scratch/from-deep"
)
# and with no /proc at all (a private mount namespace with an empty /proc; root only). The
# sanitizers read their options and the threads from /proc: not in a sanitizer build.
if grep -q '^VX_SANITIZE:BOOL=ON$' "$build/CMakeCache.txt"; then
  echo "skipped: a run without /proc in a sanitizer build"
elif unshare -m sh -c 'mount -t tmpfs none /proc' 2>/dev/null; then
  cat >"$scratch/vondrelix-without-proc" <<EOF
#!/bin/sh
exec unshare -m sh -c 'mount -t tmpfs none /proc && [ ! -e /proc/self ] && exec "\$0"' \\
  "$prefix/$bindir/vondrelix"
EOF
  chmod +x "$scratch/vondrelix-without-proc"
  play_from "$scratch/vondrelix-without-proc" "$scratch/elsewhere" "$scratch/from-no-proc"
else
  echo "skipped: no private mount namespace here for a run without /proc (needs root)"
fi
echo "installed into $prefix"

# The README's removal, its commands as written, for this build's manifest: nothing of the
# install is left, neither a file nor an empty folder, and a file of another's beside it stays.
manifest=$build/install_manifest.txt
[ -s "$manifest" ] || fail "cmake --install wrote no $manifest"
removal=$(awk '/^To remove a source install/ { on = 1 } on && /^```sh$/ { getting = 1; next }
  getting && /^```$/ { exit } getting { print }' "$source/README.md")
echo "$removal" | grep -q 'install_manifest.txt' || fail "the README gives no removal of a source install"
other=$datadir/applications/other
mkdir -p "$prefix/$other"
echo "another program's" >"$prefix/$other/kept.desktop"
(cd "$scratch" && mkdir -p build/play && cp "$manifest" build/play/install_manifest.txt &&
  sh -eu -c "$removal") >"$scratch/removal.log" 2>&1 ||
  { cat "$scratch/removal.log" >&2; fail "the README's removal failed"; }
[ ! -s "$scratch/removal.log" ] || fail "the README's removal said: $(cat "$scratch/removal.log")"
left=$(cd "$prefix" && find . -mindepth 1 | sort | tr '\n' ' ')
[ "$left" = "./$datadir ./$datadir/applications ./$other ./$other/kept.desktop " ] ||
  fail "after the README's removal, the prefix holds: $left"
echo "the README's removal left nothing of the install"
