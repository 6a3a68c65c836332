#!/bin/sh
# The headless runner as WebAssembly under node against the Linux one: the same trace and the same
# PNG frames, byte for byte, over the long hostile key script at both depths. The Linux runner is
# built (CMake preset "runner") when it is not yet.
#   runner_test.sh SOURCE_DIR WEB_RUNNER_JS
set -eu
root=$1
web_runner=$2
. "$root/tests/e2e/common.sh"
need_tools node cmake
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

native_dir=$root/build/runner
(cd "$root" && cmake --preset runner >/dev/null && cmake --build --preset runner >/dev/null) ||
  fail "the Linux runner does not build"
keys=$root/tests/tools/adversarial.keys
for depth in 16 24; do
  mkdir -p "$work/linux" "$work/web"
  "$native_dir/bin/vondrelix-replay" --seed 3 --frames 6000 --depth "$depth" --keys "$keys" \
    --trace >"$work/linux/trace-$depth.txt"
  # The frames worth a look: the intro, the first play frame, the first explosion, a level
  # banner, and frames late in the run.
  frames=$(awk '
    NR == 1 || /^frame=150 / || /^frame=202 / || /^frame=3000 / { print $1 }
    !e && / ExplosionActive=1 / { e = 1; print $1 }
    !b && / LevelBreakActive=1 / { b = NR + 30 }
    NR == b { print $1 }
    END { print "frame=" NR }' "$work/linux/trace-$depth.txt" | sed 's/frame=//')
  set --
  for f in $frames; do set -- "$@" --png "$f:frame-$depth-$f.png"; done
  (cd "$work/linux" && "$native_dir/bin/vondrelix-replay" --seed 3 --frames 6000 \
    --depth "$depth" --keys "$keys" "$@" >/dev/null)
  (cd "$work/web" && node "$web_runner" --seed 3 --frames 6000 \
    --depth "$depth" --keys "$keys" --trace "$@" >"trace-$depth.txt")
done
status=0
for f in "$work"/linux/*; do
  if cmp -s "$f" "$work/web/$(basename "$f")"; then
    echo "same: $(basename "$f")"
  else
    echo "DIFFERENT: $(basename "$f")"
    status=1
  fi
done
[ "$status" -eq 0 ] || fail "the WebAssembly runner differs from the Linux one"
echo "runner: traces ($(wc -l <"$work/web/trace-16.txt") frames) and frames identical"
