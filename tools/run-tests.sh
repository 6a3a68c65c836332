#!/bin/sh
# Builds and runs every test: once optimised (the benchmarks built and run once too, so they keep
# building and running), once under the address and undefined-behaviour sanitizers. The same
# workflows as `cmake --workflow --preset linux` and `--preset linux-asan`. Both run whatever the
# first gives, so that one failure hides nothing of the other; the status is 1 when either
# failed, and the last line says which.
set -u
cd "$(dirname "$0")/.."
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}"
failed=""
for preset in linux linux-asan; do
  cmake --workflow --preset "$preset" || failed="$failed $preset"
done
if [ -n "$failed" ]; then
  echo "run-tests.sh: the workflow failed:$failed (cmake --workflow --preset NAME runs one again)" >&2
  exit 1
fi
echo "run-tests.sh: both workflows passed (linux, linux-asan)"
