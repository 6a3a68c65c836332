#!/usr/bin/env bash
# Measures the running game under a real X server (Xvfb) with a window manager (openbox) against
# plain SDL programs doing the same job, started alternately in one run so that both see the same
# load, and prints the ratios:
#   start: exec to the first presented frame, and the CPU the process used by then, against the
#     start floor (bench/reference/start.c: a full-screen window filled once and shown), on a
#     640 x 480 and a 1920 x 1080 screen; medians of --starts pairs;
#   play: CPU of the program plus the X server per presented frame, in full screen on a
#     1920 x 1080 and a 3840 x 2160 screen and in the 640 x 480 window (--window, 1:1), against
#     each of these peers:
#       presenter-xrgb: the plain presenter (bench/reference/present.c: SDL_BlitScaled of the whole
#         picture each frame) with its picture in the window's own format, XRGB8888 (the fair one);
#       presenter-565 (full screen) or presenter-bgr24 (the window): the same with the picture in
#         the game's frame format, so SDL converts as it blits;
#       port: the plain SDL port of the play frame (bench/reference/scene.cpp: composed with
#         SDL_FillRect and SDL_BlitSurface from the game's pictures, SDL_UpdateWindowSurface);
#       xfloor: plain Xlib (bench/reference/xfloor.c) sending each frame the rectangles the game
#         sent in a recording run just before (XShm), the floor of the sending alone.
#     While any of them runs, a key script plays (Space every third of a second, a turn every
#     5 s), so the game's span has bombs, explosions and, often, a level break with its banner.
#     Each round runs every peer and program once; a ratio is taken within a round and printed as
#     the median over --rounds rounds of --seconds each with its spread (min-max); a run below 59
#     frames a second says so; the intervals between presented frames (median, 99th percentile
#     and longest, in ms, from the frame probe) are printed for each round;
#   memory: peak resident memory of the game above the plain presenter's at the same size;
#   page (--only page, alone): the browser page in headless Chromium against the plain canvas port
#     of the play frame (bench/browser_cpu.py: CPU playing and the first frame, in rounds); each
#     PROGRAM is then a built page's folder (default build/web/page; the port is peer/ beside the
#     first);
#   latency: key to first changed pixels, the game's alone (bench/probes/latency.c: in play the
#     pause key through XTEST, then, once the screen stands still, the key again, and the time
#     until any pixel of the screen read back by XShm differs), 10 tries, median and longest.
# Sound runs on SDL's dummy driver. Usage:
#   tools/measure.sh [PROGRAM ...] [--seconds N] [--rounds N] [--starts N]
#                    [--only start|play|window|full|latency|page]
# PROGRAM defaults to build/linux/bin/vondrelix (a Release build); several programs (say the
# builds before and after a change) are all measured in the same alternation, each against the
# same reference runs. Needs Xvfb, openbox, xdotool, xprop, GNU time, and the probes and reference
# programs built beside the first program (the benchmarks' targets: cmake --workflow --preset
# linux). MB here are 10^6 bytes.
#
# The programs have no hook of their own for "a frame was shown", so a small preloaded library
# wraps SDL_UpdateWindowSurface(Rects) and SDL_RenderPresent: it counts the frames handed to the
# X server and notes the monotonic time and the process's CPU time when the first one was handed
# over; a small launcher notes the time just before it execs the program. The game's still intro
# hands over no frames, so play is measured once 60 more frames than the first have gone.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
programs=()
seconds=10
rounds=3
starts=7
only=""
while [ $# -gt 0 ]; do
  case $1 in
    --seconds) seconds=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --starts) starts=$2; shift 2 ;;
    --only) only=$2; shift 2 ;;
    *) programs+=("$1"); shift ;;
  esac
done
die() { echo "measure.sh: $*" >&2; exit 1; }
# The page: the browser's own benchmark, no X server.
if [ "$only" = page ]; then
  [ ${#programs[@]} -gt 0 ] || programs=("$root/build/web/page")
  for page in "${programs[@]}"; do
    [ -f "$page/index.html" ] || die "no page in $page (tools/web.sh build)"
  done
  peer=${programs[0]}/../peer
  [ -f "$peer/index.html" ] || die "no canvas port in $peer (the web build's target vondrelix-peer)"
  echo "load average (1, 5, 15 min) at the start: $(cut -d' ' -f1-3 /proc/loadavg); $(date -u)"
  # The picture between whole multiples (the page's sharp view), then at twice the frame.
  for window in 1280,1024 1280,1140; do
    echo
    echo "Chromium's window $window:"
    /usr/bin/python3 "$root/bench/browser_cpu.py" "${programs[@]}" --peer "$peer" \
      --rounds "$rounds" --seconds "$seconds" --window "$window" || exit 1
  done
  exit 0
fi
[ ${#programs[@]} -gt 0 ] || programs=("$root/build/linux/bin/vondrelix")
for i in "${!programs[@]}"; do
  p=${programs[$i]}
  [ -x "$p" ] || die "no program at $p (build the target vondrelix, Release)"
  programs[$i]=$(cd "$(dirname "$p")" && pwd)/$(basename "$p")
done
for tool in Xvfb openbox xprop xdotool od; do
  command -v "$tool" >/dev/null || die "$tool is not installed"
done
[ -x /usr/bin/time ] || die "GNU time is not installed (/usr/bin/time)"
bin=$(dirname "${programs[0]}")
for probe in vx_probe_frames.so vx-probe-launch vx-probe-touch vx-probe-latency vx-ref-start \
  vx-ref-present vx-ref-scene vx-ref-xfloor; do
  [ -e "$bin/$probe" ] || die "no $probe beside the program (build with VX_BUILD_BENCH=ON)"
done

work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
game_pid=""
time_pid=""
keys_pid=""
cleanup() {
  [ -n "$keys_pid" ] && kill "$keys_pid" 2>/dev/null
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

# The game opens its sounds by bare name from the current directory.
cp "$root/sounds/loopall.mp3" "$root/sounds/METSIT_1.WAV" "$work/" || die "no sounds in $root/sounds"
cd "$work" || die "no work directory"

shared_words() { od -An -t u8 -N 40 -v "$1" | tr -s ' \n' ' '; }
# The probe's counts of frame intervals, a quarter millisecond each.
intervals() { od -An -t u8 -j 64 -N 3200 -v "$1" | tr -s ' \n' ' '; }
# Median, 99th percentile and longest interval (ms) between two snapshots of the counts.
interval_figures() {
  awk -v a="$1" -v b="$2" 'BEGIN {
    n = split(a, x, " "); split(b, y, " "); total = 0
    for (i = 1; i <= n; ++i) { c[i] = y[i] - x[i]; total += c[i] }
    if (total == 0) { print "-"; exit }
    seen = 0; med = p99 = ""; longest = 0
    for (i = 1; i <= n; ++i) {
      if (c[i] > 0) longest = i
      seen += c[i]
      if (med == "" && seen >= total / 2) med = i
      if (p99 == "" && seen >= total * 0.99) p99 = i
    }
    printf "%.2f/%.2f/%.2f", (med - 0.5) / 4, (p99 - 0.5) / 4, (longest - 0.5) / 4
  }'
}
# Nanoseconds on a processor, all threads of a process: the first field of each schedstat.
run_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%.0f", s}'; }

# Starts a program (the rest of the arguments) under GNU time with the frame counter, as run
# NAME; sets game_pid.
start() {
  local name=$1
  shift
  head -c 4096 /dev/zero >"$work/shared.$name"
  VX_MEASURE_RECTS=${record:-} VX_MEASURE_FILE=$work/shared.$name SDL_AUDIODRIVER=dummy \
    LD_PRELOAD=$bin/vx_probe_frames.so \
    /usr/bin/time -v -o "$work/time.$name" "$bin/vx-probe-launch" "$@" >"$work/log.$name" 2>&1 &
  time_pid=$!
  game_pid=""
  for _ in $(seq 100); do
    game_pid=$(pgrep -P "$time_pid" 2>/dev/null | head -n1)
    [ -n "$game_pid" ] && break
    sleep 0.02
  done
  [ -n "$game_pid" ] || die "$1 did not start: $(cat "$work/log.$name")"
}
frames_of() { read -r f _ <<<"$(shared_words "$work/shared.$1")"; echo "$f"; }
# Waits until run NAME has handed over at least N frames.
wait_frames() {
  for _ in $(seq 600); do
    [ "$(frames_of "$1")" -ge "$2" ] && return 0
    kill -0 "$game_pid" 2>/dev/null || die "the program ended: $(cat "$work/log.$1")"
    sleep 0.02
  done
  die "run $1: fewer than $2 frames within 12 s"
}
# The key script of play, in the background until stop: Space every third of a second, and the
# jet turned every 5 s.
play_keys() {
  (
    n=0
    while :; do
      sleep 0.33
      n=$((n + 1))
      if [ $((n % 15)) = 0 ]; then
        if [ $((n / 15 % 2)) = 1 ]; then xdotool key Left; else xdotool key Right; fi
      fi
      xdotool key space
    done
  ) >/dev/null 2>&1 &
  keys_pid=$!
}
# Escape closes the program; waits for it (and GNU time) to end.
stop() {
  if [ -n "$keys_pid" ]; then
    kill "$keys_pid" 2>/dev/null
    wait "$keys_pid" 2>/dev/null
    keys_pid=""
  fi
  xdotool mousemove 320 240 key Escape
  for _ in $(seq 100); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.05
  done
  kill "$game_pid" 2>/dev/null
  wait "$time_pid" 2>/dev/null
  game_pid=""
}
peak_rss_kb() { awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.$1"; }
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", (b > 0) ? a / b : 0}'; }
# Ratios of two lists of the same rounds, a pair at a time: "median (min-max)".
ratios() {
  local a=($1) b=($2) list="" i
  for i in "${!a[@]}"; do list+="$(ratio "${a[$i]}" "${b[$i]}") "; done
  local m lo hi
  m=$(tr ' ' '\n' <<<"$list" | grep . | median)
  lo=$(tr ' ' '\n' <<<"$list" | grep . | sort -g | head -n1)
  hi=$(tr ' ' '\n' <<<"$list" | grep . | sort -g | tail -n1)
  printf '%.2f (%s-%s)' "$m" "$lo" "$hi"
}
met() { awk -v v="$1" -v limit="$2" 'BEGIN {print (v <= limit) ? "yes" : "NO"}'; }
# With several programs each row names its program by number; the header lists them.
label() { [ ${#programs[@]} -gt 1 ] && echo " [program $(($1 + 1))]"; }

rows=()
row() { rows+=("$(printf '%-70s %-62s %-8s %s' "$1" "$2" "$3" "$4")"); }

# Start: each round starts the floor and every program once, one after the other.
measure_start() {
  local size=$1
  screen "$size"
  local -A wall cpu
  for round in $(seq "$starts"); do
    for who in ref "${!programs[@]}"; do
      local run="start.$size.$who.$round"
      if [ "$who" = ref ]; then start "$run" "$bin/vx-ref-start"; else start "$run" "${programs[$who]}"; fi
      wait_frames "$run" 1
      read -r _ first _ exec_ns cpu_ns <<<"$(shared_words "$work/shared.$run")"
      wall[$who]+="$(awk -v a="$exec_ns" -v b="$first" 'BEGIN {printf "%.2f", (b - a) / 1e6}') "
      cpu[$who]+="$(awk -v c="$cpu_ns" 'BEGIN {printf "%.2f", c / 1e6}') "
      sleep 0.3
      stop
    done
  done
  local ref_wall ref_cpu
  ref_wall=$(tr ' ' '\n' <<<"${wall[ref]}" | grep . | median)
  ref_cpu=$(tr ' ' '\n' <<<"${cpu[ref]}" | grep . | median)
  for who in "${!programs[@]}"; do
    local w c
    w=$(tr ' ' '\n' <<<"${wall[$who]}" | grep . | median)
    c=$(tr ' ' '\n' <<<"${cpu[$who]}" | grep . | median)
    row "start, ${size} screen, wall to first frame$(label "$who")" \
      "$(ratio "$w" "$ref_wall") x (${w} / ${ref_wall} ms, medians of ${starts})" "<= 1.15" \
      "$(met "$(ratio "$w" "$ref_wall")" 1.15)"
    row "start, ${size} screen, CPU by first frame$(label "$who")" \
      "$(ratio "$c" "$ref_cpu") x (${c} / ${ref_cpu} ms)" "<= 1.5" \
      "$(met "$(ratio "$c" "$ref_cpu")" 1.5)"
  done
}

# One run of play: sets us (program plus X server, µs a presented frame), fps and rss_kb.
play_once() {
  local run=$1
  shift
  start "$run" "$@"
  wait_frames "$run" 1
  play_keys
  local first
  first=$(frames_of "$run")
  wait_frames "$run" $((first + 60))
  local f0 n0 x0 t0 f1 n1 x1 t1
  f0=$(frames_of "$run")
  local i0 i1
  i0=$(intervals "$work/shared.$run")
  n0=$(run_ns "$game_pid")
  x0=$(run_ns "$xvfb_pid")
  t0=$(date +%s.%N)
  sleep "$seconds"
  f1=$(frames_of "$run")
  i1=$(intervals "$work/shared.$run")
  n1=$(run_ns "$game_pid")
  x1=$(run_ns "$xvfb_pid")
  t1=$(date +%s.%N)
  stop
  us=$(awk -v n="$((n1 - n0 + x1 - x0))" -v f="$((f1 - f0))" 'BEGIN {printf "%.1f", n / 1e3 / f}')
  xus=$(awk -v n="$((x1 - x0))" -v f="$((f1 - f0))" 'BEGIN {printf "%.1f", n / 1e3 / f}')
  fps=$(awk -v f="$((f1 - f0))" -v t0="$t0" -v t1="$t1" 'BEGIN {printf "%.1f", f / (t1 - t0)}')
  rss_kb=$(peak_rss_kb "$run")
  paced=$(interval_figures "$i0" "$i1")
}

# Play at one screen size, full screen or in the window (--window): first a recording run of the
# first program for the floor's rectangles, then rounds of every peer and every program.
measure_play() {
  local size=$1 how=$2
  screen "$size"
  local args=()
  [ "$how" = window ] && args=(--window)
  # The rectangles the game sends in play: the frames of the measured span (the first 61 frames,
  # the first repaint and the wait, are left out).
  record=$work/rects.$size.$how play_once "record.$size.$how" "${programs[0]}" "${args[@]}"
  tail -n +62 "$work/rects.$size.$how" >"$work/floor.$size.$how"
  [ -s "$work/floor.$size.$how" ] || die "the recording run at $size sent no rectangles"
  local peers=(presenter-xrgb port xfloor)
  local second=presenter-565
  [ "$how" = window ] && second=presenter-bgr24
  peers+=("$second")
  local -A cost xcost rate rss pace
  for round in $(seq "$rounds"); do
    for who in "${peers[@]}" "${!programs[@]}"; do
      local run="play.$size.$how.$who.$round"
      case $who in
        presenter-xrgb) play_once "$run" "$bin/vx-ref-present" --depth 32 "${args[@]}" ;;
        presenter-565) play_once "$run" "$bin/vx-ref-present" --depth 16 "${args[@]}" ;;
        presenter-bgr24) play_once "$run" "$bin/vx-ref-present" --depth 24 "${args[@]}" ;;
        port) play_once "$run" "$bin/vx-ref-scene" "${args[@]}" ;;
        xfloor) play_once "$run" "$bin/vx-ref-xfloor" --rects "$work/floor.$size.$how" "${args[@]}" ;;
        *) play_once "$run" "${programs[$who]}" "${args[@]}" ;;
      esac
      cost[$who]+="$us "
      xcost[$who]+="$xus "
      rate[$who]+="$fps "
      rss[$who]+="$rss_kb "
      pace[$who]+="$paced "
    done
  done
  local where="full screen, ${size} screen"
  [ "$how" = window ] && where="the 640x480 window (1:1), ${size} screen"
  local peer m
  for peer in "${peers[@]}"; do
    m=$(tr ' ' '\n' <<<"${cost[$peer]}" | grep . | median)
    row "  peer ${peer}: a frame, ${where}" \
      "${m} us (X $(tr ' ' '\n' <<<"${xcost[$peer]}" | grep . | median)); $(tr ' ' '\n' <<<"${rate[$peer]}" | grep . | median) frames/s; intervals ${pace[$peer]%% *}" "" ""
  done
  local ref_rss
  ref_rss=$(tr ' ' '\n' <<<"${rss[presenter-xrgb]}" | grep . | sort -n | tail -n1)
  # The goals: full screen at 1080p a third of the fair presenter, the window no more than the
  # presenter of the game's format; both within 1.3 of the floor.
  local presenter_goal=1.0
  [ "$how" = full ] && presenter_goal=0.35
  local against=presenter-xrgb
  [ "$how" = window ] && against=presenter-bgr24
  for who in "${!programs[@]}"; do
    m=$(tr ' ' '\n' <<<"${cost[$who]}" | grep . | median)
    local xm slow peak verdict
    xm=$(tr ' ' '\n' <<<"${xcost[$who]}" | grep . | median)
    slow=$(tr ' ' '\n' <<<"${rate[$who]}" | grep . | sort -g | head -n1)
    row "play, ${where}$(label "$who")" "${m} us a frame (X ${xm}); slowest ${slow} frames/s" "" \
      "$(awk -v f="$slow" 'BEGIN {print (f < 59) ? "NO: below 59 frames/s" : ""}')"
    row "  frame intervals, ms: median/99th/longest, each round$(label "$who")" "${pace[$who]}" "" ""
    for peer in "${peers[@]}"; do
      local r goal=""
      r=$(ratios "${cost[$who]}" "${cost[$peer]}")
      verdict=""
      if [ "$peer" = "$against" ]; then goal="<= $presenter_goal"; verdict=$(met "${r%% *}" "$presenter_goal"); fi
      if [ "$peer" = xfloor ]; then goal="<= 1.3"; verdict=$(met "${r%% *}" 1.3); fi
      row "  / ${peer}$(label "$who")" "${r} x, median (min-max) of ${rounds} rounds" "$goal" "$verdict"
    done
    peak=$(tr ' ' '\n' <<<"${rss[$who]}" | grep . | sort -n | tail -n1)
    row "  memory, ${where}$(label "$who")" \
      "$(awk -v a="$peak" -v b="$ref_rss" 'BEGIN {printf "+%.1f MB (%.1f against %.1f MB peak)", (a - b) * 1024 / 1e6, a * 1024 / 1e6, b * 1024 / 1e6}')" \
      "<= 15 MB" "$(met "$((peak - ref_rss))" 14648)"
  done
}

# Key to first changed pixels at one screen size, full screen or in the window, each program.
measure_latency() {
  local size=$1 how=$2
  screen "$size"
  local args=()
  [ "$how" = window ] && args=(--window)
  local where="full screen, ${size} screen"
  [ "$how" = window ] && where="the 640x480 window, ${size} screen"
  for who in "${!programs[@]}"; do
    local run="latency.$size.$how.$who" line
    start "$run" "${programs[$who]}" "${args[@]}"
    wait_frames "$run" 1
    wait_frames "$run" $(($(frames_of "$run") + 60))
    local out read_back
    out=$("$bin/vx-probe-latency" 10)
    line=$(head -n1 <<<"$out")
    read_back=$(sed -n 's/^read-back ms: //p' <<<"$out")
    stop
    row "latency, resume key to first changed pixels, ${where}$(label "$who")" \
      "$(tr ' ' '\n' <<<"${line#latency ms:}" | grep -v -- - | grep . | sort -g |
        awk '{v[NR] = $1} END {printf "median %.1f ms, longest %.1f ms, of %d tries", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2, v[NR], NR}'); a read-back ${read_back} ms" "" ""
  done
}

loads=("$(cut -d' ' -f1-3 /proc/loadavg)")
if [ -z "$only" ] || [ "$only" = start ]; then
  measure_start 640x480
  measure_start 1920x1080
  loads+=("$(cut -d' ' -f1-3 /proc/loadavg)")
fi
if [ "$only" = window ]; then
  measure_play 1920x1080 window
  loads+=("$(cut -d' ' -f1-3 /proc/loadavg)")
elif [ "$only" = full ]; then
  measure_play 1920x1080 full
  loads+=("$(cut -d' ' -f1-3 /proc/loadavg)")
  measure_play 3840x2160 full
  loads+=("$(cut -d' ' -f1-3 /proc/loadavg)")
elif [ "$only" = latency ]; then
  measure_latency 1920x1080 full
  measure_latency 1920x1080 window
  loads+=("$(cut -d' ' -f1-3 /proc/loadavg)")
elif [ "$only" != start ]; then
  measure_play 1920x1080 full
  measure_play 1920x1080 window
  loads+=("$(cut -d' ' -f1-3 /proc/loadavg)")
  measure_play 3840x2160 full
  loads+=("$(cut -d' ' -f1-3 /proc/loadavg)")
  measure_latency 1920x1080 full
  measure_latency 1920x1080 window
  loads+=("$(cut -d' ' -f1-3 /proc/loadavg)")
fi

echo "$(for p in "${programs[@]}"; do basename "$p"; done | sort -u | tr '\n' ' ')under Xvfb with openbox, sound on the dummy driver, $(date -I)"
if [ ${#programs[@]} -gt 1 ]; then
  for i in "${!programs[@]}"; do echo "program $((i + 1)): ${programs[$i]}"; done
fi
echo "load average (1, 5, 15 min) at the start and after each part: ${loads[*]}"
echo "each figure: the program / the plain program, measured alternately in this run; play: CPU of"
echo "the program plus the X server a presented frame, ${rounds} rounds of ${seconds} s with the key"
echo "script; a ratio is taken within each round, then the median and the spread (min-max) of them"
echo
printf '%-70s %-62s %-8s %s\n' Measure Figure Target Met
for r in "${rows[@]}"; do echo "$r"; done
printf '%-70s %s\n' "for scale: writing 8.3 MB of new memory" "$("$bin/vx-probe-touch")"
