#!/usr/bin/env bash
# The Windows runner in the user's display language under Wine, which takes it from the Unix
# locale: Czech errors for a Czech user and German for a German one, from the catalogues in
# locale\ beside the program; English for an English user. The game's language = in
# %APPDATA%\Vondrelix\settings.ini over the user's: its options' errors in that language.
# Usage: language_test.sh RUNNER WINE_PREFIX GAME. Exit status 77 means skipped.
set -u
runner=$1
template=$2
game=$3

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

# chosen LANGUAGE_SETTING LOCALE TEXT: the game's error for an unknown option holds the text.
chosen() {
  printf 'music_volume = 3\nlanguage = %s\n' "$1" >"$app_data/Vondrelix/settings.ini"
  LC_ALL=$2.UTF-8 LANG=$2.UTF-8 "$wine" "$game" --frobnicate >"$work/said" 2>&1
  out=$(tr -d '\r' <"$work/said")
  case "$out" in
    *"$3"*) echo "language = $1 under $2: $3" ;;
    *) fail "with language = $1 under $2 the game said: $out" ;;
  esac
}
app_data=$(system_folder APPDATA)
[ -n "$app_data" ] || fail "no %APPDATA% in the prefix"
mkdir -p "$app_data/Vondrelix"
chosen cs de_DE "neznámá volba --frobnicate"
chosen en cs_CZ "unknown option --frobnicate"
chosen de en_US "unbekannte Option --frobnicate"
chosen klingon de_DE "unbekannte Option --frobnicate"
