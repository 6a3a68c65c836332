#!/bin/sh
# Replays the real Linux game recorded (tests/tools/recorded/: F12's screenshot and F9's file of
# one held frame, at 24 bits and on a 16-bit desktop, version 1; and, version 2, on a 16-bit
# desktop switched to full screen and back; tests/e2e/record_replay.sh made them). The
# Linux runner plays each to the game's own picture, pixel for pixel, and to the trace of the same
# seed, depth and presses given as options; another runner (the Windows one under Wine, the
# WebAssembly one under node), when given, plays each to the Linux runner's trace and frames.
#   recorded_test.sh FIXTURES LINUX_RUNNER [OTHER_RUNNER_COMMAND...]
set -eu
fixtures=$(cd "$1" && pwd)
linux=$2
case $linux in /*) ;; *) linux=$PWD/$linux ;; esac
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
header() { sed -n "s/^$1 //p" "$2"; }
# A copy beside the runs, for the other runner to open by a relative path (under Wine too).
cp -R "$fixtures" "$work/fixtures"
cd "$work"
compared=0
for name in linux-24 linux-16 linux-16-switched; do
  file=$fixtures/$name.vxreplay
  shot=$fixtures/$name.png
  depth=$(header depth "$file")
  # The 16-bit desktop's run says so: the depth a window there takes.
  desktop=${name#linux-}
  desktop=${desktop%%-*}
  [ "$depth" = "$desktop" ] || fail "$name.vxreplay has depth $depth"
  case $name in
    *-switched)
      # Into full screen (24 bits), then back into the desktop's window.
      [ "$(header switch-depths "$file")" = "24 $desktop" ] ||
        fail "$name.vxreplay has switch-depths $(header switch-depths "$file")"
      [ "$(grep -c '^[0-9]* alt+enter$' "$file")" -eq 2 ] || fail "$name.vxreplay has not two switches"
      ;;
  esac
  mkdir -p "linux/$name"
  "$linux" --replay "$file" --trace --png "end:linux/$name/end.png" >"linux/$name/trace"
  # Pixels, not bytes: the fixtures are version 1, the runner's PNG carries its run as version 2.
  differing=$(compare -metric AE "linux/$name/end.png" "$shot" null: 2>&1) || true
  [ "$differing" = 0 ] ||
    fail "$name: the Linux runner's last frame is not the game's screenshot ($differing pixels)"
  [ "$(wc -l <"linux/$name/trace")" -eq "$(header frames "$file")" ] ||
    fail "$name: the trace is not one line a frame"
  # The run as options: the same seed, depth and presses, the same trace.
  grep -E '^[0-9]+ ' "$file" >"$name.keys"
  "$linux" --seed "$(header seed "$file")" --frames "$(header frames "$file")" --depth "$depth" \
    --keys "$name.keys" --trace | cmp -s - "linux/$name/trace" ||
    fail "$name: the replay's trace differs from its seed, depth and keys given as options"
  # The screenshot carries the same run.
  "$linux" --replay "$shot" --trace | cmp -s - "linux/$name/trace" ||
    fail "$name: the screenshot's replay plays another run"
  [ $# -eq 0 ] && continue
  for from in vxreplay png; do
    mkdir -p "other/$name-$from"
    (cd "other/$name-$from" && "$@" --replay "../../fixtures/$name.$from" --trace \
      --png end:end.png >trace) || fail "$name.$from: the other runner failed"
    cmp -s "other/$name-$from/trace" "linux/$name/trace" || {
      diff "linux/$name/trace" "other/$name-$from/trace" | head -n 4 | cut -c1-300
      fail "$name.$from: the trace differs from the Linux runner's"
    }
    cmp -s "other/$name-$from/end.png" "linux/$name/end.png" ||
      fail "$name.$from: the last frame differs from the Linux runner's"
    compared=$((compared + 1))
  done
done
echo "recorded replays: the game's pictures again, and $compared plays by the other runner the same"
