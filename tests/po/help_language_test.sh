#!/bin/sh
# The real programs in the player's language: --help and the runner's errors in Czech and German
# from LANGUAGE, English where no catalogue is shipped or English is asked for, and the original
# game's own texts untouched (a language never reaches them).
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
exit $failed
