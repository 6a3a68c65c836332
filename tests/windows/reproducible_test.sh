#!/bin/sh
# The zip and the installer packed again from the same build (a fresh staging folder, the
# program stripped anew, later in time and in another folder) are the same bytes as the ones in
# the build folder: their files' times and the program's header time come from
# SOURCE_DATE_EPOCH or debian/changelog (cmake/cpack-times.cmake), not from the clock.
# Usage: reproducible_test.sh BUILD_DIR ZIP SETUP. Exit status 77 means skipped.
set -u
build=$1 zip=$2 setup=$3

. "$(dirname "$0")/../e2e/common.sh"

need_tools cpack cmp
[ -f "$zip" ] && [ -f "$setup" ] ||
  fail "no $zip or $setup: build them first (cpack in the build folder, or tools/windows.sh build)"
begin_work
cpack --config "$build/CPackConfig.cmake" -B "$work/again" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack into $work/again"; }
for package in "$zip" "$setup"; do
  again=$work/again/$(basename "$package")
  [ -f "$again" ] || fail "cpack made no $again"
  cmp "$package" "$again" || fail "$(basename "$package") packed again differs"
done
echo "the zip and the installer packed again: the same bytes"
