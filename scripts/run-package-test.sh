#!/usr/bin/env bash
# Installs a build of the module into a temporary prefix, then configures, builds and runs the host project
# in package-test/ against that prefix alone. Prints one PASS or FAIL line; exits non-zero on failure.
#   ./scripts/run-package-test.sh [build-dir]     (default: build)
# A build configured with QUIL_SANITIZE=ON gets a consumer built with the same sanitizers.
set -uo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build}
work=$(mktemp -d "${TMPDIR:-/tmp}/qtdi-package-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

fail() {
    echo "package test: FAIL ($1)"
    exit 1
}

[ -f "$build_dir/CMakeCache.txt" ] || fail "no configured build in '$build_dir'"
cmake --build "$build_dir" -j "$(nproc)" --target QuilTemporaryDimensionInteraction ZorvPlatform \
    || fail "building the libraries"
# Installed in one place and used from another: nothing in the package may name its install prefix.
cmake --install "$build_dir" --prefix "$work/staging" || fail "installing '$build_dir'"
mv "$work/staging" "$prefix"

# The unit tests' static library and the module's internal headers stay out of the package.
[ -z "$(find "$prefix" -name '*.a')" ] || fail "a static library was installed"
[ ! -e "$prefix/include/QuilTemporaryDimensionInteraction/QuilTemporaryDimensionInteractionDebug.h" ] \
    || fail "an internal header was installed"

# The module's library carries its versioned name and finds the platform library beside it.
module=$(find "$prefix" -name 'libQuilTemporaryDimensionInteraction.so.*.*.*' | head -n 1)
[ -n "$module" ] || fail "no versioned module library installed"
dynamic=$(readelf -d "$module") || fail "reading '$module'"
grep -q 'SONAME.*\[libQuilTemporaryDimensionInteraction\.so\.[0-9]*\]' <<<"$dynamic" || fail "no versioned SONAME"
grep -q 'RUNPATH.*\[\$ORIGIN\]' <<<"$dynamic" || fail "RUNPATH is not \$ORIGIN"
ldd "$module" | grep -q "libZorvPlatform\.so\.[0-9]* => $(dirname "$module")/" \
    || fail "the module library does not find the platform library beside it"

sanitize=()
if grep -q '^QUIL_SANITIZE:BOOL=ON$' "$build_dir/CMakeCache.txt"; then
    flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
    sanitize=(-DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags")
fi
cmake -S package-test -B "$work/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF "${sanitize[@]}" || fail "configuring package-test"
cmake --build "$work/build" -j "$(nproc)" || fail "building package-test"
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1} \
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
    "$work/build/package_test" || fail "package_test exited with $?"
echo "package test: PASS"
