#!/bin/sh
# Builds and runs every test: once optimised, once under the address and undefined-behaviour
# sanitizers. The optimised build also builds the benchmarks and runs each once, so they keep
# building and running.
set -eu
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
for config in Release Debug; do
  dir="build-test-$(echo "$config" | tr 'A-Z' 'a-z')"
  bench=OFF
  [ "$config" = Release ] && bench=ON
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="$config" -DVX_BUILD_BENCH="$bench"
  cmake --build "$dir" -j"$jobs"
  ctest --test-dir "$dir" --output-on-failure -j"$jobs"
done
