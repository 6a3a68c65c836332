#!/bin/sh
# The headless runner end to end: a seeded script of Space presses clears the first flock, runs
# replay exactly, frames come out as PNG files, and a bad script line is named.
set -eu
replay=$1
keys=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$replay" --seed 1 --frames 585 --keys "$keys" --png 585:"$work/banner.png" >"$work/a.txt"
grep -qx 'Level=2' "$work/a.txt" || fail "level 1 not cleared"
grep -qx 'LevelBreakActive=1' "$work/a.txt" || fail "no level break"
grep -qx 'IntroActive=0' "$work/a.txt" || fail "still in the intro"
head -c 8 "$work/banner.png" | od -An -c | grep -q 'P   N   G' || fail "no PNG written"

"$replay" --seed 1 --frames 585 --keys "$keys" >"$work/b.txt"
cmp -s "$work/a.txt" "$work/b.txt" || fail "the same seed and script gave another run"

"$replay" --seed 1 --frames 300 --trace >"$work/trace.txt"
[ "$(wc -l <"$work/trace.txt")" -eq 300 ] || fail "trace is not one line a frame"
sed -n 202p "$work/trace.txt" | grep -q '^frame=202 IntroActive=0 .* SunAngle=1 SeaX=639 ' ||
  fail "frame 202 is not the first play frame"

printf '10 space\n\n# fine\n20 jump\n' >"$work/bad.keys"
if "$replay" --seed 1 --frames 5 --keys "$work/bad.keys" 2>"$work/err.txt"; then
  fail "a bad script line was accepted"
fi
grep -q 'line 4' "$work/err.txt" || fail "the bad line is not named: $(cat "$work/err.txt")"

# Key scripts that are no script: refused with status 2 and a message naming them.
mkdir "$work/keys.d"
for keys in "$work/keys.d" "$work/missing.keys"; do
  status=0
  "$replay" --seed 1 --frames 5 --keys "$keys" >/dev/null 2>"$work/err.txt" || status=$?
  [ "$status" -eq 2 ] || fail "--keys $keys gave status $status, not 2"
  grep -qF "$keys" "$work/err.txt" || fail "--keys $keys is not named: $(cat "$work/err.txt")"
done

# Key files that never end or cannot be read: an error (status 2), not a short script. Before,
# /dev/zero grew one line to gigabytes and the failed read then counted as the end (status 0).
for case in "/dev/zero|line 1: longer than 4096 bytes" \
  "/proc/self/mem|line 1: the file could not be read"; do
  keys=${case%%|*} want=${case#*|}
  [ -r "$keys" ] || continue
  status=0
  "$replay" --seed 1 --frames 5 --keys "$keys" >/dev/null 2>"$work/err.txt" || status=$?
  [ "$status" -eq 2 ] || fail "--keys $keys gave status $status, not 2"
  grep -qF "$want" "$work/err.txt" || fail "--keys $keys: $(cat "$work/err.txt")"
done

# A bad word is quoted short and printable: a 4,000-digit frame number is not repeated whole, a
# NUL byte or an escape sequence shows escaped instead of cutting or acting on the message.
{ head -c 4000 /dev/zero | tr '\000' 7; echo ' space'; } >"$work/long.keys"
printf '1 sp\000ce\n' >"$work/nul.keys"
printf '1 \033[2J\n' >"$work/esc-seq.keys"
for case in "long.keys|bad frame number \"7777777777777777777777777777777777777777...\"" \
  "nul.keys|unknown key \"sp\\x00ce\"" "esc-seq.keys|unknown key \"\\x1b[2J\""; do
  keys=$work/${case%%|*} want=${case#*|}
  status=0
  "$replay" --seed 1 --frames 5 --keys "$keys" >/dev/null 2>"$work/err.txt" || status=$?
  [ "$status" -eq 2 ] || fail "--keys $keys gave status $status, not 2"
  [ "$(wc -l <"$work/err.txt")" -eq 1 ] && [ "$(wc -c <"$work/err.txt")" -lt 300 ] &&
    grep -qF "$want" "$work/err.txt" || fail "--keys $keys: $(head -c 300 "$work/err.txt")"
done

# An option without its value: one line saying what it needs, status 2, whatever comes before.
for case in "--replay|a file" "--keys|a file" "--seed|a number" "--frames|a number" \
  "--depth|a value, 16|24" "--png|a value, K:PATH"; do
  option=${case%%|*} want="vondrelix-replay: $option needs ${case#*|}"
  for empty in no yes; do
    status=0
    if [ $empty = yes ]; then
      "$replay" --trace "$option" "" >/dev/null 2>"$work/err.txt" || status=$?
    else
      "$replay" --trace "$option" >/dev/null 2>"$work/err.txt" || status=$?
    fi
    [ "$status" -eq 2 ] || fail "$option alone gave status $status, not 2"
    [ "$(cat "$work/err.txt")" = "$want (vondrelix-replay --help lists the options)" ] ||
      fail "$option alone: $(head -c 300 "$work/err.txt")"
  done
done

printf '3 escape\n' >"$work/esc.keys"
"$replay" --seed 1 --frames 50 --keys "$work/esc.keys" --trace >"$work/esc.txt"
[ "$(wc -l <"$work/esc.txt")" -eq 2 ] || fail "escape did not end the run after frame 2"
echo "replay end-to-end: ok"
