#!/usr/bin/env bash
# Measures the running program under a real X server (Xvfb) with a window manager (openbox) and
# prints one table:
#   CPU of the whole process at 60 frames a second during play, with the X server's share beside
#   it: full screen on a 1920 x 1080 and a 3840 x 2160 screen, and the 640 x 480 window (--window)
#   where the picture is shown 1:1; from /proc over N s each;
#   time from exec to the first presented frame (median of several starts, 1920 x 1080), and peak
#   resident memory (/usr/bin/time -v).
# Sound runs on SDL's dummy driver. Usage:
#   tools/measure.sh [PROGRAM] [--seconds N] [--starts N]
# PROGRAM defaults to build/linux/bin/vondrelix (a Release build). Needs Xvfb, openbox, xdotool, xprop,
# GNU time, and the probes built beside the program (bench/probes, built with the benchmarks:
# cmake --workflow --preset linux). MB here are 10^6 bytes.
#
# The program has no hook of its own for "a frame was shown", so a small preloaded library
# wraps SDL_UpdateWindowSurface(Rects) and SDL_RenderPresent: it counts the frames handed to the
# X server and notes the monotonic time at which the first one was handed over; a small launcher
# notes the time just before it execs the program. (A frame of play always changes something, so
# every frame of play is handed over; the still intro is not, so the CPU runs wait for play.)
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
program=$root/build/linux/bin/vondrelix
seconds=30
starts=5
while [ $# -gt 0 ]; do
  case $1 in
    --seconds) seconds=$2; shift 2 ;;
    --starts) starts=$2; shift 2 ;;
    *) program=$1; shift ;;
  esac
done

die() { echo "measure.sh: $*" >&2; exit 1; }
[ -x "$program" ] || die "no program at $program (build the target vondrelix, Release)"
for tool in Xvfb openbox xprop xdotool od; do
  command -v "$tool" >/dev/null || die "$tool is not installed"
done
[ -x /usr/bin/time ] || die "GNU time is not installed (/usr/bin/time)"
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
probes=$(dirname "$program")
for probe in vx_probe_frames.so vx-probe-launch vx-probe-touch; do
  [ -e "$probes/$probe" ] || die "no $probe beside the program (build with VX_BUILD_BENCH=ON)"
done

work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
game_pid=""
time_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT


. "$root/tools/xvfb.sh"
# A screen of the given size with openbox on it; the previous one goes first.
screen() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait "$wm_pid" "$xvfb_pid" 2>/dev/null
  rm -f "$work/display"
  start_xvfb "$1x24" "$work" || die "Xvfb did not start"
  start_openbox "$work" || die "openbox did not start"
}
screen 1920x1080

# The program opens its sounds by bare name from the current directory.
cp "$root/sounds/loopall.mp3" "$root/sounds/METSIT_1.WAV" "$work/" || die "no sounds in $root/sounds"
cd "$work" || die "no work directory"

shared_words() { od -An -t u8 -N 32 -v "$1" | tr -s ' \n' ' '; }
clock_ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# Starts the program under GNU time with the frame counter; sets game_pid.
start() {
  head -c 4096 /dev/zero >"$work/shared.$1"
  VX_MEASURE_FILE=$work/shared.$1 SDL_AUDIODRIVER=dummy LD_PRELOAD=$probes/vx_probe_frames.so \
    /usr/bin/time -v -o "$work/time.$1" "$probes/vx-probe-launch" "$program" "${@:2}" >"$work/game.$1.log" 2>&1 &
  time_pid=$!
  game_pid=""
  for _ in $(seq 100); do
    game_pid=$(pgrep -P "$time_pid" 2>/dev/null | head -n1)
    [ -n "$game_pid" ] && break
    sleep 0.05
  done
  [ -n "$game_pid" ] || die "the program did not start: $(cat "$work/game.$1.log")"
}
# Waits for the first frame handed to the X server.
wait_first_frame() {
  for _ in $(seq 200); do
    read -r frames _ <<<"$(shared_words "$work/shared.$1")"
    [ "$frames" -gt 0 ] && return 0
    kill -0 "$game_pid" 2>/dev/null || die "the program ended: $(cat "$work/game.$1.log")"
    sleep 0.05
  done
  die "no frame within 10 s"
}
# Escape closes the program; waits for it (and GNU time) to end.
stop() {
  xdotool mousemove 320 240 key Escape
  for _ in $(seq 100); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill "$game_pid" 2>/dev/null
  wait "$time_pid" 2>/dev/null
  game_pid=""
}
peak_rss_kb() { awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.$1"; }

# The starts.
first_frame_ms=()
for run in $(seq "$starts"); do
  start "start$run"
  wait_first_frame "start$run"
  read -r _ first _ exec_ns <<<"$(shared_words "$work/shared.start$run")"
  first_frame_ms+=("$(awk -v a="$exec_ns" -v b="$first" 'BEGIN {printf "%.1f", (b - a) / 1e6}')")
  sleep 0.5
  stop
done
sorted=$(printf '%s\n' "${first_frame_ms[@]}" | sort -g)
median_ms=$(echo "$sorted" | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}')
range_ms="$(echo "$sorted" | head -n1) .. $(echo "$sorted" | tail -n1)"

# CPU of the program and of the X server over the measuring time, in play; sets cpu, xcpu, fps.
measure_cpu() {
  start "$@"
  wait_first_frame "$1"
  sleep 5  # the intro (201 frames) is over: play
  kill -0 "$game_pid" 2>/dev/null || die "the program ended: $(cat "$work/game.$1.log")"
  read -r frames0 _ <<<"$(shared_words "$work/shared.$1")"
  ticks0=$(cpu_ticks "$game_pid")
  xticks0=$(cpu_ticks "$xvfb_pid")
  t0=$(date +%s.%N)
  sleep "$seconds"
  ticks1=$(cpu_ticks "$game_pid")
  xticks1=$(cpu_ticks "$xvfb_pid")
  t1=$(date +%s.%N)
  read -r frames1 _ <<<"$(shared_words "$work/shared.$1")"
  stop
  percent() {
    awk -v a="$1" -v b="$2" -v hz="$clock_ticks" -v t0="$t0" -v t1="$t1" \
      'BEGIN {printf "%.2f", 100 * (b - a) / hz / (t1 - t0)}'
  }
  cpu=$(percent "$ticks0" "$ticks1")
  xcpu=$(percent "$xticks0" "$xticks1")
  fps=$(awk -v a="$frames0" -v b="$frames1" -v t0="$t0" -v t1="$t1" \
    'BEGIN {printf "%.1f", (b - a) / (t1 - t0)}')
}
met() { awk -v v="$1" -v limit="$2" 'BEGIN {print (v <= limit) ? "yes" : "NO"}'; }
rows=()
cpu_row() {
  rows+=("$(printf '%-58s %-44s %-9s %s' "$1, ${seconds} s" \
    "${cpu}% of a core (X server ${xcpu}%) at ${fps}/s" "<= $2%" "$(met "$cpu" "$2")")")
}

measure_cpu full1080
cpu_row "CPU in full screen, 1920x1080 screen" 6
rss_kb=$(peak_rss_kb full1080)
measure_cpu window1080 --window
cpu_row "CPU in the 640x480 window (1:1), 1920x1080 screen" 3
screen 3840x2160
measure_cpu full2160
cpu_row "CPU in full screen, 3840x2160 screen" 15
start_rss_kb=$(for run in $(seq "$starts"); do peak_rss_kb "start$run"; done | sort -n | tail -n1)

echo "$(basename "$program") under Xvfb with openbox, sound on the dummy driver, $(date -I)"
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
printf '%-58s %-44s %-9s %s\n' Measure Figure Target Met
for row in "${rows[@]}"; do echo "$row"; done
printf '%-58s %-44s %-9s %s\n' \
  "exec to first presented frame, median of ${starts} starts" \
  "${median_ms} ms (${range_ms})" "<= 100 ms" "$(met "$median_ms" 100)"
printf '%-58s %s\n' "  for scale: writing 8.3 MB of new memory on this machine" \
  "$("$probes/vx-probe-touch")"
printf '%-58s %-44s %-9s %s\n' \
  "peak resident memory, the full-screen run at 1920x1080" \
  "$(awk -v k="$rss_kb" 'BEGIN {printf "%.1f MB", k * 1024 / 1e6}')" "<= 40 MB" \
  "$(met "$rss_kb" 39062)"
printf '%-58s %-44s %-9s %s\n' \
  "peak resident memory, largest of the starts" \
  "$(awk -v k="$start_rss_kb" 'BEGIN {printf "%.1f MB", k * 1024 / 1e6}')" "<= 40 MB" \
  "$(met "$start_rss_kb" 39062)"
