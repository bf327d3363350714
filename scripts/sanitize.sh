#!/usr/bin/env bash
# Builds the programs of the unit and GUI tests again with AddressSanitizer and
# UndefinedBehaviorSanitizer in a tree of their own (build-asan) and runs those tiers there. Any
# report fails the run: UBSan does not recover, and ASan and LeakSanitizer end the process with an
# error. The e2e and package tiers are left out: they drive the uninstrumented programs of an X
# display or of a .deb, which adds nothing here. .ci/run runs this after ./test.
#
# Usage: scripts/sanitize.sh [extra ctest arguments]
# Environment: ASAN_BUILD_DIR (default build-asan).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${ASAN_BUILD_DIR:-build-asan}
sanitizers="-fsanitize=address,undefined"
flags="$sanitizers -fno-sanitize-recover=undefined -fno-omit-frame-pointer"

generator=()
if command -v ninja >/dev/null 2>&1; then
    generator=(-G Ninja)
fi
# -O1 keeps the stacks readable and the run quick; Debug alone would build at -O0.
cmake -S . -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
    -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" >/dev/null

# Only the programs that these tests run (the target test_programs) are built.
cmake --build "$build" -j"$(nproc)" --target test_programs

export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Leaks inside the font, graphics and Qt libraries that live until the process ends; none of the
# program's own code is listed there.
export LSAN_OPTIONS="suppressions=$PWD/cmake/lsan-thirdparty.supp:print_suppressions=0"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" -L 'unit|gui' "$@"
