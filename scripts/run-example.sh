#!/usr/bin/env bash
# Installs what is missing, builds the example host and runs it on a shipped scene and script. Beside the
# printout it draws every step: the page of pictures lands in <build>/example-pictures/<script>/index.html,
# whose path is printed at the end.
#   ./scripts/run-example.sh [scene-file script-file]
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build_dir" -j "$(nproc)" --target example_host
scene=${1:-examples/scenes/plan-room.scene}
script=${2:-examples/scripts/select-and-type.script}
pictures="$build_dir/example-pictures/$(basename "$script" .script)"
rm -rf "$pictures"
"$build_dir/bin/example_host" "$scene" "$script" --svg "$pictures"
echo "pictures: $(cd "$pictures" && pwd)/index.html"
