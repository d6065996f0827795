#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each on a copy of its seed corpus.
#   ./scripts/run-fuzz.sh [seconds-per-target] [extra libFuzzer options...]
#   BUILD_DIR    build directory (default: build-fuzz)
#   FUZZ_JOBS    build jobs (default: nproc)
#   FUZZ_TARGETS the targets to run (default: all three)
# Fails when a target finds a crash, a sanitizer report or a broken property; the reproducer is left in
# <build-dir>/fuzz-artifacts/<target>/. A long run is the same with a larger time, or e.g. -runs=1000000.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true

./scripts/install-deps.sh
if ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a > /dev/null 2>&1; then
    echo "run-fuzz: clang's fuzzer runtime is missing (package libclang-rt-14-dev)" >&2
    exit 1
fi

build_dir=${BUILD_DIR:-build-fuzz}
jobs=${FUZZ_JOBS:-$(nproc)}
targets=${FUZZ_TARGETS:-"fuzz_behavior_file fuzz_example_scene fuzz_example_script"}

CC=clang CXX=clang++ cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DQUIL_BUILD_FUZZ=ON -DQUIL_BUILD_TESTS=OFF -DQUIL_BUILD_EXAMPLES=OFF -DQUIL_BUILD_BENCH=OFF \
    -DQUIL_WARNINGS_AS_ERRORS="${QUIL_WERROR:-OFF}"
# shellcheck disable=SC2086
cmake --build "$build_dir" -j "$jobs" --target $targets

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
for target in $targets; do
    corpus="$build_dir/fuzz-corpus/$target"
    artifacts="$build_dir/fuzz-artifacts/$target"
    log="$build_dir/$target.log"
    rm -rf "$corpus"
    mkdir -p "$corpus" "$artifacts"
    cp -r "fuzz/corpus/$target/." "$corpus/"
    echo "== $target: ${seconds}s"
    if ! "$build_dir/fuzz/$target" "$corpus" -max_total_time="$seconds" -dict="fuzz/dict/$target.dict" \
        -artifact_prefix="$artifacts/" -print_final_stats=1 "$@" 2> "$log"; then
        echo "run-fuzz: $target failed; see $log and $artifacts/" >&2
        tail -n 60 "$log" >&2
        status=1
    else
        grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "$log" | tail -n 2 || true
    fi
done
exit $status
