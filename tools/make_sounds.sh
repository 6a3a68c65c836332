#!/usr/bin/env bash
# Makes the game's two sound files: the looping background tune "loopall.mp3" and the hit sound
# "METSIT_1.WAV". Synthesised with sox, the tune encoded with lame. Same files on every run.
# Usage: tools/make_sounds.sh [output folder]   (default: sounds/ beside tools/)
set -euo pipefail

out_dir=${1:-"$(cd "$(dirname "$0")/.." && pwd)/sounds"}
mkdir -p "$out_dir"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rate=44100
step=0.25          # one eighth note at 120 beats a minute
step_samples=11025 # the same in samples, so the loop is a whole number of samples
bars=8
loop_samples=$((bars * 8 * step_samples))

# sox -R: repeatable noise and dither, so the files come out the same each time.
sx() { sox -R -V1 "$@"; }
# gen FILE EFFECTS...: a mono 16-bit file made from nothing at the game's rate.
gen() { sx -r $rate -c 1 -n -b 16 "$@"; }

# note FILE PITCH EIGHTHS WAVE GAIN: one note; PITCH in semitones from A4 ("r" is a rest). Every
# note fades to zero inside its own slot, so the notes join without clicks.
note() {
  local file=$1 pitch=$2 eighths=$3 wave=$4 gain=$5
  local len
  len=$(echo "$eighths * $step" | bc -l)
  if [[ $pitch == r ]]; then
    gen "$file" trim 0 "$((eighths * step_samples))s"
  else
    gen "$file" synth "$len" "$wave" "%$pitch" \
      fade q 0.004 "$len" 0.06 gain "$gain" trim 0 "$((eighths * step_samples))s"
  fi
}

# voice NAME WAVE GAIN NOTE:EIGHTHS...: a line of notes joined end to end.
voice() {
  local name=$1 wave=$2 gain=$3
  shift 3
  local i=0 files=()
  for n in "$@"; do
    local f="$work/${name}_$(printf %03d $i).wav"
    note "$f" "${n%%:*}" "${n##*:}" "$wave" "$gain"
    files+=("$f")
    i=$((i + 1))
  done
  sx "${files[@]}" "$work/$name.wav"
}

# The tune over C, Am, F, G, twice; the last bar leads back into the first.
voice melody pluck -4 \
  7:2 10:1 7:1 3:2 -2:2 \
  0:1 3:1 7:2 5:1 3:1 0:2 \
  8:2 12:1 8:1 3:2 0:2 \
  10:1 8:1 7:1 5:1 2:2 -2:2 \
  7:1 7:1 10:2 15:2 10:2 \
  12:2 10:1 7:1 3:2 7:2 \
  8:1 12:1 10:1 8:1 7:2 5:2 \
  5:2 2:1 5:1 10:2 r:2

# The bass walks root, octave, fifth, octave under each chord.
bass_bar() { local r=$1; echo "$r:1 $((r + 12)):1 $((r + 7)):1 $((r + 12)):1 $r:1 $((r + 12)):1 $((r + 7)):1 $((r + 12)):1"; }
# shellcheck disable=SC2046
voice bass triangle -12 $(for r in -21 -24 -28 -26 -21 -24 -28 -26; do bass_bar $r; done)

# Drums: a soft kick on beats one and three, a short hat on every off-beat eighth.
gen "$work/kick.wav" synth $step sine 110:40 fade l 0 $step 0.2 gain -6 \
  trim 0 ${step_samples}s
gen "$work/hat.wav" synth 0.04 whitenoise highpass 7000 \
  fade l 0 0.04 0.035 gain -18 pad 0 0.5 trim 0 ${step_samples}s
gen "$work/rest.wav" trim 0 ${step_samples}s
drum_bar=("$work/kick.wav" "$work/hat.wav" "$work/rest.wav" "$work/hat.wav"
  "$work/kick.wav" "$work/hat.wav" "$work/rest.wav" "$work/hat.wav")
drums=()
for ((b = 0; b < bars; b++)); do drums+=("${drum_bar[@]}"); done
sx "${drums[@]}" "$work/drums.wav"

# Mix, then play the loop twice through the reverb and keep the second pass: its start carries
# the tail of the end, so the loop joins without a seam.
sx "$work/bass.wav" "$work/bass_soft.wav" lowpass 1500
sx -m "$work/melody.wav" "$work/bass_soft.wav" "$work/drums.wav" "$work/mix.wav"
sx "$work/mix.wav" -c 2 "$work/twice.wav" repeat 1 reverb 20 50 40 \
  trim ${loop_samples}s ${loop_samples}s
sx -D "$work/twice.wav" -b 16 "$work/loop.wav" norm -1
lame --silent --noreplaygain -b 160 -q 2 "$work/loop.wav" "$out_dir/loopall.mp3"

# The hit: a low thump falling in pitch under a burst of dark noise, both dying away fast.
gen "$work/thump.wav" synth 0.6 sine 140:35 fade l 0 0.6 0.55
gen "$work/crack.wav" synth 0.7 brownnoise lowpass 1200 \
  fade l 0.002 0.7 0.68 gain 4 highpass 25
sx -m "$work/thump.wav" "$work/crack.wav" -D -b 16 "$out_dir/METSIT_1.WAV" norm -1 trim 0 0.7

echo "wrote $out_dir/loopall.mp3 and $out_dir/METSIT_1.WAV"
