#!/bin/sh
# Builds and runs every test: once optimised (the benchmarks built and run once too, so they keep
# building and running), once under the address and undefined-behaviour sanitizers. The same
# workflows as `cmake --workflow --preset linux` and `--preset linux-asan`.
set -eu
cd "$(dirname "$0")/.."
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}"
cmake --workflow --preset linux
cmake --workflow --preset linux-asan
