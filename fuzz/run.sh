#!/bin/sh
# Builds the libFuzzer targets with clang in their own build folder, runs each for a bounded time,
# and merges what they found worth keeping into fuzz/corpus/<target>/ as a minimal set.
# usage: fuzz/run.sh [SECONDS_PER_TARGET] [TARGET...]   (default 60 s; cmdline keyscript replay)
# A crash leaves its input in $VX_FUZZ_BUILD/artifacts/ and makes the script exit 1.
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=${*:-cmdline keyscript replay}
build=${VX_FUZZ_BUILD:-build-fuzz}

# Everything is built with coverage and the sanitizers, so that the libraries' parsers are seen
# and checked too.
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all"
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVX_BUILD_TESTS=OFF -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" >/dev/null
for t in $targets; do
  cmake --build "$build" -j2 --target "vx-fuzz-$t"
done

status=0
for t in $targets; do
  fuzzer="$build/bin/vx-fuzz-$t"
  corpus="fuzz/corpus/$t"
  found="$build/found/$t"
  merged="$build/merged/$t"
  mkdir -p "$corpus" "$found" "$build/artifacts"
  max_len=4096
  echo "== $t: fuzzing for $seconds s"
  # New inputs go to the first folder; the committed corpus is only read.
  if ! "$fuzzer" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/artifacts/$t-" \
      "$found" "$corpus"; then
    echo "== $t: the fuzzer stopped on a failure; its input is in $build/artifacts/" >&2
    status=1
  fi
  # Keep the smallest set of inputs that covers what the old corpus and the new finds cover.
  rm -rf "$merged"
  mkdir -p "$merged"
  # Edge coverage alone decides, so that loop counts do not keep near-copies.
  "$fuzzer" -merge=1 -use_counters=0 -max_len="$max_len" "$merged" "$corpus" "$found"
  rm -f "$corpus"/*
  cp "$merged"/* "$corpus"/
  echo "== $t: corpus now $(ls "$corpus" | wc -l) inputs, $(du -sk "$corpus" | cut -f1) KiB"
done
exit $status
