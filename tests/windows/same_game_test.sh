#!/usr/bin/env bash
# The same game on both systems: the long hostile key script gives the same trace, and the same
# frames at 16 and 24 bits, from the Linux runner and from the Windows runner under Wine.
# Usage: same_game_test.sh WINDOWS_RUNNER LINUX_RUNNER KEYS WINE_PREFIX. Exit status 77: skipped.
set -u
windows=$1
linux=$2
keys=$3
template=$4

. "$(dirname "$0")/../e2e/common.sh"
. "$(dirname "$0")/wine.sh"

[ -x "$linux" ] || fail "no Linux runner $linux (the windows.linux_runner test builds it)"
begin_work
start_wine "$template"
seed=3
frames=6000
mkdir -p "$work/linux" "$work/windows"
cp "$keys" "$work/keys"
cd "$work" || fail "no work folder"
"$linux" --seed $seed --frames $frames --keys keys --trace >linux/trace
"$wine" "$windows" --seed $seed --frames $frames --keys keys --trace >windows/trace
if ! cmp -s linux/trace windows/trace; then
  diff linux/trace windows/trace | head -n 4 | cut -c1-300
  fail "the Windows runner's trace differs from the Linux runner's"
fi
# Frames: every 250th, and the middle of each level break, where the banner stands.
picks=$(awk '{ split($1, f, "="); for (i = 2; i <= NF; i++) if ($i == "LevelBreakTimer=50") print f[2] }' \
  linux/trace)
picks="$picks $(seq 250 250 $frames)"
count=0
for depth in 16 24; do
  args=()
  for k in $picks; do args+=(--png "$k:d$depth-$k.png"); done
  (cd linux && "$linux" --seed $seed --frames $frames --keys ../keys --depth $depth \
    "${args[@]}" >/dev/null)
  (cd windows && "$wine" "$windows" --seed $seed --frames $frames --keys ../keys \
    --depth $depth "${args[@]}" >/dev/null)
  for k in $picks; do
    [ -s "linux/d$depth-$k.png" ] || continue  # the script ends the run before k
    cmp -s "linux/d$depth-$k.png" "windows/d$depth-$k.png" ||
      fail "frame $k at $depth bits differs between Linux and Windows"
    count=$((count + 1))
  done
done
[ "$count" -gt 20 ] || fail "only $count frames compared"
echo "same game: trace of $(wc -l <linux/trace) frames and $count PNG frames identical"
