#!/usr/bin/env bash
# Builds the benchmarks (Release) and runs the building-scale benchmark pinned to one core, then prints
# per operation and N: the CPU time, the ratio to the floor of the same N, and the log-log slope of the time
# from N = 1 000 to 50 000. Timings are for reading, never for asserting.
#
#   ./scripts/run-bench.sh [options] [-- extra benchmark arguments]
#     -f, --filter REGEX     only the benchmarks whose name matches (e.g. 'MovePoint|Floor')
#     -r, --repetitions N    repeat each benchmark N times and report the median (default 1)
#     -c, --core K           the core to pin to (default: the last one)
#     -m, --min-time S       minimum time per benchmark in seconds (default: the library's)
#     -o, --output FILE      where the JSON goes (default: BUILD_DIR/building-scale.json)
#     -n, --no-build         run what is built
#     -t, --table-only FILE  print the table of an earlier JSON output and stop
#   BUILD_DIR   build directory (default: build-bench)
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${BUILD_DIR:-build-bench}
filter=""
repetitions=1
core=$(($(nproc) - 1))
min_time=""
output=""
build=1
table_only=""
extra=()
while [ $# -gt 0 ]; do
    case "$1" in
    -f | --filter) filter=$2; shift 2 ;;
    -r | --repetitions) repetitions=$2; shift 2 ;;
    -c | --core) core=$2; shift 2 ;;
    -m | --min-time) min_time=$2; shift 2 ;;
    -o | --output) output=$2; shift 2 ;;
    -n | --no-build) build=0; shift ;;
    -t | --table-only) table_only=$2; shift 2 ;;
    --) shift; extra=("$@"); break ;;
    -h | --help) sed -n '2,14p' "$0"; exit 0 ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
    esac
done

print_table() {
    python3 - "$1" <<'PY'
import json, math, re, sys

with open(sys.argv[1]) as f:
    data = json.load(f)

# name -> N -> CPU time in microseconds (the median when repeated, else the single run); the process is
# pinned to one core, so its CPU time leaves out what other processes take of that core.
times, medians = {}, {}
for b in data.get("benchmarks", []):
    if b.get("error_occurred"):
        print(f"skipped: {b['name']}: {b.get('error_message', '')}")
        continue
    m = re.match(r"^(.*)/(\d+)$", b.get("run_name", b["name"]))
    if not m:
        continue
    op, n = m.group(1), int(m.group(2))
    unit = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[b.get("time_unit", "us")]
    t = b["cpu_time"] * unit
    if b.get("run_type") == "aggregate":
        if b.get("aggregate_name") == "median":
            medians.setdefault(op, {})[n] = t
        continue
    times.setdefault(op, {}).setdefault(n, t)
for op, per_n in medians.items():
    times.setdefault(op, {}).update(per_n)

def fmt(us):
    if us >= 1e3:
        return f"{us / 1e3:.2f} ms"
    if us >= 10:
        return f"{us:.0f} µs"
    return f"{us:.2f} µs"

sizes = sorted({n for per_n in times.values() for n in per_n})
order = ["Floor", "SelectDevice", "SelectPipe", "SelectHostedDevice", "MovePoint", "MovePoint_NoIncrementSnap",
         "MoveHostedPoint", "MoveHostedPoint_NoIncrementSnap", "MoveLineEnd", "TypedValuePoint", "TypedValueLine"]
order += [op + "_PartView" for op in order]
ops = [op for op in order if op in times] + sorted(op for op in times if op not in order)

def ratio_text(r):
    return f"{r:.0f}x" if r >= 10 else f"{r:.1f}x" if r >= 1 else f"{r:.2f}x"

def floor_of(op, n):
    base = "Floor_PartView" if op.endswith("_PartView") else "Floor"
    return times.get(base, {}).get(n)

header = f"{'operation':38}" + "".join(f"{'N=' + str(n):>22}" for n in sizes) + f"{'slope 1k-50k':>14}"
print(header)
print(f"{'':38}" + "".join(f"{'time  (x floor)':>22}" for _ in sizes))
for op in ops:
    row = f"{op:38}"
    for n in sizes:
        t = times[op].get(n)
        if t is None:
            row += f"{'-':>22}"
            continue
        fl = floor_of(op, n)
        ratio = f"({ratio_text(t / fl)})" if fl and not op.startswith("Floor") else ""
        row += f"{fmt(t) + '  ' + ratio:>22}"
    a, b = times[op].get(1000), times[op].get(50000)
    slope = f"{math.log(b / a) / math.log(50.0):.2f}" if a and b else "-"
    row += f"{slope:>14}"
    print(row)

# The part of a 50 000-element plan that a view shows, against the whole of a 1 000-element plan.
part = [op for op in ops if op.endswith("_PartView")]
if part:
    print()
    print("50 000-element plan, view of about 1 000 elements, against N = 1 000 in full view:")
    for op in part:
        full = times.get(op[: -len("_PartView")], {}).get(1000)
        t = times[op].get(50000)
        if t is None:
            continue
        versus = f"{t / full:.2f}x the N=1000 time" if full else ""
        print(f"  {op:36} {fmt(t):>10}  {versus}")
PY
}

if [ -n "$table_only" ]; then
    print_table "$table_only"
    exit 0
fi

if [ "$build" = 1 ]; then
    if [ -f CMakePresets.json ] && grep -q '"name": *"bench"' CMakePresets.json; then
        cmake --preset bench -B "$build_dir"
    else
        cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DQUIL_BUILD_BENCH=ON
    fi
    cmake --build "$build_dir" -j "$(nproc)" --target building_scale_bench
fi

binary="$build_dir/bin/building_scale_bench"
output=${output:-$build_dir/building-scale.json}
args=(--benchmark_out="$output" --benchmark_out_format=json --benchmark_repetitions="$repetitions")
if [ "$repetitions" -gt 1 ]; then
    args+=(--benchmark_report_aggregates_only=true)
fi
[ -n "$filter" ] && args+=(--benchmark_filter="$filter")
[ -n "$min_time" ] && args+=(--benchmark_min_time="$min_time")

echo "running $binary on core $core"
taskset -c "$core" "$binary" "${args[@]}" ${extra[@]+"${extra[@]}"}
echo
print_table "$output"
