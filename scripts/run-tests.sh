#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the tests.
#   BUILD_DIR            build directory (default: build)
#   QUIL_WERROR=ON       treat warnings as errors
#   QUIL_SANITIZE=ON     build with AddressSanitizer and UndefinedBehaviorSanitizer
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

build_dir=${BUILD_DIR:-build}
jobs=$(nproc)
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUIL_WARNINGS_AS_ERRORS="${QUIL_WERROR:-OFF}" -DQUIL_SANITIZE="${QUIL_SANITIZE:-OFF}" \
    -DQUIL_BUILD_BENCH=ON
cmake --build "$build_dir" -j "$jobs"
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1} \
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
    ctest --test-dir "$build_dir" --output-on-failure -j "$jobs"
