#!/usr/bin/env bash
# Replays the real Linux game recorded (tests/tools/recorded/), played by the Windows runner under
# Wine: the Linux runner's traces and last frames, byte for byte, from the .vxreplay files and
# from the screenshots carrying them.
# Usage: recorded_test.sh WINDOWS_RUNNER LINUX_RUNNER FIXTURES WINE_PREFIX. Exit status 77: skipped.
set -u
windows=$1
linux=$2
fixtures=$3
template=$4

. "$(dirname "$0")/../e2e/common.sh"
. "$(dirname "$0")/wine.sh"

[ -x "$linux" ] || fail "no Linux runner $linux (the windows.linux_runner test builds it)"
begin_work
start_wine "$template"
sh "$(dirname "$0")/../tools/recorded_test.sh" "$fixtures" "$linux" "$wine" "$windows" ||
  fail "the Windows runner plays the Linux game's replays otherwise"
