#!/usr/bin/env bash
# The Windows runner in the user's display language under Wine, which takes it from the Unix
# locale: Czech errors for a Czech user and German for a German one, from the catalogues in
# locale\ beside the program; English for an English user.
# Usage: language_test.sh RUNNER WINE_PREFIX. Exit status 77 means skipped.
set -u
runner=$1
template=$2

. "$(dirname "$0")/../e2e/common.sh"
. "$(dirname "$0")/wine.sh"

need_tools localedef
begin_work
mkdir -p "$work/locale"
for locale in cs_CZ de_DE en_US; do
  localedef -i $locale -f UTF-8 "$work/locale/$locale.UTF-8" >/dev/null 2>&1 ||
    skip "cannot make the $locale.UTF-8 locale (the locales package: tools/windows.sh deps)"
done
export LOCPATH="$work/locale"
start_wine "$template"
unset LANGUAGE LC_MESSAGES
# says LOCALE TEXT: the runner's error without --seed, under the locale, holds the text.
says() {
  # Into a file: a Wine process left running would hold a pipe open.
  LC_ALL=$1.UTF-8 LANG=$1.UTF-8 "$wine" "$runner" --frames 3 >"$work/said" 2>&1
  out=$(tr -d '\r' <"$work/said")
  case "$out" in
    *"$2"*) echo "$1: $2" ;;
    *) fail "under $1 the runner said: $out" ;;
  esac
}
says cs_CZ "vondrelix-replay: --seed a --frames (nebo --replay) jsou povinné"
says de_DE "vondrelix-replay: --seed und --frames (oder --replay) sind erforderlich"
says en_US "vondrelix-replay: --seed and --frames (or --replay) are required"
