#!/bin/sh
# The real programs in the player's language: --help and the runner's errors in Czech and German
# from LANGUAGE, English where no catalogue is shipped or English is asked for, and the original
# game's own texts untouched (a language never reaches them). The settings file's language =
# comes before the system's from the first word; a chosen catalogue that is broken leaves English
# with one line.
# Usage: help_language_test.sh GAME RUNNER
set -u
game=$1
runner=$2
failed=0
expect() {  # NAME OUTPUT TEXT...
  name=$1
  out=$2
  shift 2
  for text in "$@"; do
    case "$out" in
      *"$text"*) ;;
      *)
        echo "$name: \"$text\" not in:" >&2
        echo "$out" >&2
        failed=1
        ;;
    esac
  done
}
refuse() {  # NAME OUTPUT TEXT
  case "$2" in
    *"$3"*)
      echo "$1: \"$3\" should not be there" >&2
      failed=1
      ;;
  esac
}
unset LANGUAGE LC_ALL LC_MESSAGES
export LANG=C.UTF-8 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# A home of its own: the player's own settings never choose the language here.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/config"
mkdir -p "$HOME" "$XDG_CONFIG_HOME/vondrelix"
settings="$XDG_CONFIG_HOME/vondrelix/settings.ini"

out=$(LANGUAGE=cs "$game" --help 2>&1)
expect "cs --help" "$out" "Použití: vondrelix [VOLBA]... [VÝSTUP]" "zatočit doleva" \
  "shodit bombu (vždy jen jednu)" "  --window           spustit v okně místo celé obrazovky" \
  "Zvuky (loopall.mp3, METSIT_1.WAV) se hledají v tomto pořadí:" "aktuální složka"
refuse "cs --help" "$out" "Usage:"
out=$(LANG=de_DE.UTF-8 "$game" --help 2>&1)
expect "de --help" "$out" "Aufruf: vondrelix" "nach links lenken" "Tasten und Gamepad-Knöpfe, wie die Einstellungsdatei sie belegt" \
  "werden hier gespeichert:"
for english in "LANGUAGE=fr" "LANGUAGE=en:cs" "LANG=C"; do
  out=$(env "$english" "$game" --help 2>&1)
  expect "$english --help" "$out" "Usage: vondrelix [OPTION]... [OUTPUT]" "Space  "
done
out=$(LANGUAGE=de "$game" --frobnicate 2>&1)
expect "de unknown option" "$out" "unbekannte Option --frobnicate"
out=$(LANGUAGE=cs "$game" --replay 2>&1)
expect "cs --replay alone" "$out" "vondrelix: --replay potřebuje soubor (volby vypíše vondrelix --help)"
out=$(LANGUAGE=de "$runner" --seed 2>&1)
expect "de runner --seed alone" "$out" "vondrelix-replay: --seed braucht eine Zahl"
out=$(LANGUAGE=cs "$runner" --frames 3 2>&1)
expect "cs runner" "$out" "vondrelix-replay: --seed a --frames (nebo --replay) jsou povinné" "použití:"
out=$(LANGUAGE=de "$runner" --seed 1 --frames 2 --keys / 2>&1)
expect "de runner" "$out" "ist ein Ordner, kein Tastenskript"

# language = over LANGUAGE: --help and the options' errors in the setting's language.
printf 'music_volume = 3\nlanguage = cs\n' >"$settings"
out=$(LANGUAGE=de "$game" --help 2>&1)
expect "language = cs under LANGUAGE=de" "$out" "Použití: vondrelix [VOLBA]... [VÝSTUP]" \
  "zatočit doleva"
refuse "language = cs under LANGUAGE=de" "$out" "Aufruf:"
out=$(LANGUAGE=de "$game" --frobnicate 2>&1)
expect "language = cs, unknown option" "$out" "neznámá volba --frobnicate"
# The runner reads no settings: the system's language still.
out=$(LANGUAGE=de "$runner" --seed 1 --frames 2 --keys / 2>&1)
expect "language = cs, the runner" "$out" "ist ein Ordner, kein Tastenskript"
printf 'language = en\n' >"$settings"
out=$(LANGUAGE=cs "$game" --help 2>&1)
expect "language = en under LANGUAGE=cs" "$out" "Usage: vondrelix [OPTION]... [OUTPUT]" "Space  "
refuse "language = en under LANGUAGE=cs" "$out" "Použití"
printf 'language = DE\n' >"$settings"
out=$(LANGUAGE=cs "$game" --help 2>&1)
expect "language = DE under LANGUAGE=cs" "$out" "Aufruf: vondrelix"
# A value it does not take is the system's language (its warning comes with the game's start).
for value in klingon de_AT ""; do
  printf 'language = %s\n' "$value" >"$settings"
  out=$(LANGUAGE=cs "$game" --help 2>&1)
  expect "language = '$value' under LANGUAGE=cs" "$out" "Použití: vondrelix"
done
# The chosen catalogue broken: English, with one line that says so.
mkdir -p "$work/install/bin" "$work/install/share/locale/cs/LC_MESSAGES"
cp "$game" "$work/install/bin/vondrelix"
printf 'not a catalogue' >"$work/install/share/locale/cs/LC_MESSAGES/vondrelix.mo"
printf 'language = cs\n' >"$settings"
out=$(LANGUAGE=de "$work/install/bin/vondrelix" --help 2>"$work/errors")
status=$?
expect "language = cs, broken" "$out" "Usage: vondrelix [OPTION]..."
errors=$(cat "$work/errors")
expect "language = cs, broken" "$errors" "the cs translation" "English it is"
[ "$status" = 0 ] || { echo "language = cs, broken: exit status $status" >&2; failed=1; }
[ "$(wc -l <"$work/errors")" = 1 ] || { echo "language = cs, broken: not one line: $errors" >&2; failed=1; }
exit $failed
