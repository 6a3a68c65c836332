#!/bin/sh
# Replays end to end: a run recorded as the game records it gives a screenshot carrying its
# replay and a .vxreplay file; the runner makes the same picture again from either, and refuses
# a bad replay with status 2 and one line.
set -eu
replay=$1
record=$2
keys=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$record" 1 585 "$keys" "$work/saved" >"$work/files.txt"
shot=$(sed -n 1p "$work/files.txt")
file=$(sed -n 2p "$work/files.txt")
case $shot in "$work"/saved/vondrelix-*.png) ;; *) fail "screenshot named $shot" ;; esac
case $file in "$work"/saved/vondrelix-*.vxreplay) ;; *) fail "replay file named $file" ;; esac
head -n 1 "$file" | grep -qx 'vondrelix-replay 2' || fail "the replay file: $(head -c 200 "$file")"
grep -qx 'frames 585' "$file" || fail "the replay does not hold 585 frames"
sed -n 5p "$file" | grep -qx 'switch-depths 24 24' || fail "no runner's switch depths in the replay"

# The screenshot from its own replay, and from the replay file: the same pixels.
"$replay" --replay "$shot" --png end:"$work/from-png.png" >"$work/png-state.txt"
"$replay" --replay "$file" --png end:"$work/from-file.png" >"$work/file-state.txt"
for made in from-png from-file; do
  differing=$(compare -metric AE "$shot" "$work/$made.png" null: 2>&1) || true
  [ "$differing" = 0 ] || fail "$made.png differs from the screenshot in $differing pixels"
done
# The same run as the key script's, and the runner's PNG carries the same replay again.
"$replay" --seed 1 --frames 585 --keys "$keys" >"$work/keys-state.txt"
cmp -s "$work/png-state.txt" "$work/keys-state.txt" || fail "the replay ran another game"
cmp -s "$work/file-state.txt" "$work/keys-state.txt" || fail "the replay file ran another game"
grep -qx 'Level=2' "$work/png-state.txt" || fail "level 1 not cleared"
"$replay" --replay "$work/from-png.png" --png end:"$work/again.png" >/dev/null
cmp -s "$work/from-png.png" "$work/again.png" || fail "a runner PNG does not make itself again"

# An earlier frame of the replay's own run, then the trace through it.
"$replay" --replay "$file" --trace >"$work/trace.txt"
[ "$(wc -l <"$work/trace.txt")" -eq 585 ] || fail "the trace is not one line a frame"
"$replay" --seed 1 --frames 585 --keys "$keys" --trace | cmp -s - "$work/trace.txt" ||
  fail "the replay's trace differs from the key script's"

# Bad replays: status 2 and one line naming the file, never a crash or a hang.
printf 'vondrelix-replay 1\ngame 1.0.0\nseed 1\ndepth 16\nframes 10\n5 space\n' >"$work/cut.vxreplay"
printf 'vondrelix-replay 9\n' >"$work/future.vxreplay"
printf 'vondrelix-replay 1\ngame 1.0.0\nseed 1\ndepth 16\nframes 10\n5 space\n3 left\nend\n' \
  >"$work/order.vxreplay"
# The depths the switches give: two of 16 or 24, on their own line, in version 2 alone.
v2='vondrelix-replay 2\ngame 1.0.0\nseed 1\ndepth 16\n'
printf "${v2}switch-depths 24 8\nframes 10\nend\n" >"$work/switch8.vxreplay"
printf "${v2}switch-depths 1e1 24\nframes 10\nend\n" >"$work/switch1e1.vxreplay"
printf "${v2}switch-depths 16\nframes 10\nend\n" >"$work/switchone.vxreplay"
printf "${v2}frames 10\nend\n" >"$work/noswitch.vxreplay"
printf "${v2}switch-depths 24 16\nswitch-depths 24 16\nframes 10\nend\n" >"$work/twoswitch.vxreplay"
printf 'vondrelix-replay 1\ngame 1.0.0\nseed 1\ndepth 16\nswitch-depths 24 16\nframes 10\nend\n' \
  >"$work/switch-v1.vxreplay"
head -c 50 "$shot" >"$work/cut.png"  # inside its replay
"$replay" --seed 1 --frames 3 --png 3:"$work/plain.png" >/dev/null
convert "$work/plain.png" -strip "$work/no-replay.png"
mkdir "$work/folder.vxreplay"
for case in "cut.vxreplay|cut short" "future.vxreplay|format version 9" \
  "order.vxreplay|frame 3 comes after frame 5" "cut.png|broken PNG" \
  "no-replay.png|carries no replay" "folder.vxreplay|is a folder" "missing|cannot read" \
  "/dev/zero|longer than 4096 bytes" \
  'switch8.vxreplay|line 5: switch depth "8" is not 16 or 24' \
  'switch1e1.vxreplay|line 5: switch depth "1e1" is not 16 or 24' \
  'switchone.vxreplay|line 5: expected "switch-depths ODD EVEN"' \
  'noswitch.vxreplay|line 5: expected "switch-depths ODD EVEN"' \
  'twoswitch.vxreplay|line 6: expected "frames VALUE"' \
  'switch-v1.vxreplay|line 5: expected "frames VALUE"'; do
  name=${case%%|*} want=${case#*|}
  case $name in /*) path=$name ;; *) path=$work/$name ;; esac
  [ -e "$path" ] || [ "$name" = missing ] || continue
  status=0
  "$replay" --replay "$path" >/dev/null 2>"$work/err.txt" || status=$?
  [ "$status" -eq 2 ] || fail "--replay $name gave status $status, not 2"
  [ "$(wc -l <"$work/err.txt")" -eq 1 ] && grep -qF "$want" "$work/err.txt" &&
    grep -qF "$path" "$work/err.txt" || fail "--replay $name: $(head -c 300 "$work/err.txt")"
done
status=0
"$replay" --replay "$file" --seed 2 >/dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "--replay with --seed gave status $status"

# Help and version instead of "unknown argument".
for help in --help -h; do
  "$replay" $help | grep -q -- '--replay FILE' || fail "$help does not list --replay"
done
"$replay" --version | grep -qx 'vondrelix-replay [0-9.]*' || fail "--version"
echo "replay files end-to-end: ok"
