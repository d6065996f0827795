#!/usr/bin/env bash
# Long runs of the seeded random event sequences on a build directory.
#   ./scripts/run-random.sh <build-dir> [first-seed] [count] [steps-per-sequence]
# Runs the seeds in chunks. A sequence that ends the process (a sanitizer report or a fatal signal) is
# recorded with its report and the run goes on with the next seed. At the end: the failed checks by kind
# with their first seed, the seeds that ended the process, and the time taken; the exit status is 1 when
# anything failed. Replay one seed with
#   QUIL_RANDOM_SEED=<seed> QUIL_RANDOM_COUNT=1 QUIL_RANDOM_TRACE=1 <build-dir>/bin/random_sequence_tests
set -uo pipefail

if [ $# -lt 1 ]; then
    echo "usage: $0 <build-dir> [first-seed] [count] [steps-per-sequence]" >&2
    exit 2
fi
build_dir=$1
first=${2:-1}
count=${3:-10000}
steps=${4:-60}
chunk=${RANDOM_CHUNK:-1000}
program="$build_dir/bin/random_sequence_tests"
if [ ! -x "$program" ]; then
    echo "run-random: $program is not built (cmake --build $build_dir --target random_sequence_tests)" >&2
    exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

start_time=$(date +%s)
seed=$first
end=$((first + count))
: > "$work/classes"
: > "$work/crashes"
while [ "$seed" -lt "$end" ]; do
    n=$((end - seed < chunk ? end - seed : chunk))
    QUIL_RANDOM_SEED=$seed QUIL_RANDOM_COUNT=$n QUIL_RANDOM_STEPS=$steps "$program" > "$work/out" 2>&1
    grep -E "^failed seed [0-9]+ check '" "$work/out" >> "$work/classes" || true
    crashed=$(grep -A1 '^=== random sequence ended the process ===' "$work/out" | sed -n 's/^seed \([0-9]*\).*/\1/p' | tail -n 1)
    if [ -n "$crashed" ]; then
        # The first line of the report names what broke; the first frame of the module or platform, where.
        what=$(grep -m1 -oE 'AddressSanitizer: [a-z-]+|LeakSanitizer: [a-z ]+|runtime error: .*|Segmentation fault|Aborted' "$work/out")
        where=$(grep -m1 -E '#[0-9]+ .* in .*(QuilTemporaryDimensionInteraction|platform)/' "$work/out" | sed -E 's/^ *#[0-9]+ 0x[0-9a-f]+ in //; s/ [^ ]*\/(QuilTemporaryDimensionInteraction|platform)\// \1\//')
        printf '%s\t%s at %s\n' "$crashed" "${what:-the process ended}" "${where:-?}" >> "$work/crashes"
        cp "$work/out" "$build_dir/random-crash-$crashed.log"
        seed=$((crashed + 1))
    else
        seed=$((seed + n))
    fi
done
seconds=$(( $(date +%s) - start_time ))

echo "random sequences: seeds $first to $((end - 1)), $steps steps each, ${seconds}s"
status=0
if [ -s "$work/classes" ]; then
    status=1
    echo "failed checks (kind: sequences, first seeds):"
    sed -E "s/^failed seed ([0-9]+) check '([^']*)'.*/\2\t\1/" "$work/classes" |
        awk -F'\t' '{ n[$1]++; if (n[$1] <= 5) f[$1] = f[$1] " " $2 } END { for (k in n) printf "  %s: %d,%s\n", k, n[k], f[k] }'
fi
if [ -s "$work/crashes" ]; then
    status=1
    echo "sequences that ended the process (reports in $build_dir/random-crash-<seed>.log):"
    awk -F'\t' '{ n[$2]++; if (n[$2] <= 5) f[$2] = f[$2] " " $1 } END { for (k in n) printf "  %s: %d, seeds%s\n", k, n[k], f[k] }' "$work/crashes"
fi
[ $status -eq 0 ] && echo "nothing failed"
exit $status
