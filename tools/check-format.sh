#!/bin/sh
# Fails when a C++ file of the project differs from clang-format's layout.
set -eu
cd "$(dirname "$0")/.."
git ls-files '*.c' '*.cpp' '*.h' | xargs clang-format --dry-run -Werror
