#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (ASan and UBSan on) into build-fuzz, a tree of
# the whole project configured with OSTREVAN_FUZZING, where they link the core libraries, and runs
# them all at once, for as long as gives each about SECONDS of one of the machine's cores: the
# system shares the cores among them. .ci/run runs this after ./test; ./test
# itself only replays the corpora and regressions. Every target starts from the seed
# corpus in fuzz/corpus/<target> and replays the inputs of fuzz/regressions/<target> (each a
# fault found once and fixed); what it learns goes to build-fuzz/corpus/<target>, kept between
# runs. A crash, a hang, a sanitizer report or a failed expectation fails the run and leaves the
# input in build-fuzz/artifacts/.
#
# Usage: scripts/fuzz.sh [SECONDS-PER-TARGET [TARGET...]]   (default 55 s, all targets)
# Replay one input: build-fuzz/fuzz_<target> FILE
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-55}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    # The one list of the targets is fuzz/CMakeLists.txt's.
    read -r -a targets < <(sed -n 's/^set(fuzz_targets \(.*\))$/\1/p' fuzz/CMakeLists.txt)
    [ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets listed in fuzz/CMakeLists.txt" >&2; exit 1; }
fi
build=${FUZZ_BUILD_DIR:-build-fuzz}

generator=()
if command -v ninja >/dev/null 2>&1; then
    generator=(-G Ninja)
fi
# A tree that was configured from fuzz/ alone, as it once was, is configured anew from the root;
# what the fuzzer learned stays.
if [ -f "$build/CMakeCache.txt" ] && ! grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$PWD" "$build/CMakeCache.txt"; then
    rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
cmake -S . -B "$build" "${generator[@]}" -DCMAKE_CXX_COMPILER=clang++ -DOSTREVAN_FUZZING=ON \
    -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzzers

# LeakSanitizer stays on: libFuzzer then also reports an input that leaks memory.
export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

mkdir -p "$build/artifacts"

# Every target runs for the same time on the clock, SECONDS of a core each when the cores are
# shared out (at least SECONDS: with more cores than targets each has one).
cores=$(nproc)
wall=$(((seconds * ${#targets[@]} + cores - 1) / cores))
[ "$wall" -ge "$seconds" ] || wall=$seconds

# Runs one target in the background; its output goes to build-fuzz/<target>.log.
start() {
    local target=$1
    local options=(-max_total_time="$wall" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
                   -artifact_prefix="$build/artifacts/$target-")
    if [ -f "fuzz/$target.dict" ]; then
        options+=(-dict="fuzz/$target.dict")
    fi
    local corpora=("$build/corpus/$target" "fuzz/corpus/$target")
    if [ -d "fuzz/regressions/$target" ]; then
        corpora+=("fuzz/regressions/$target")
    fi
    mkdir -p "$build/corpus/$target"
    "$build/fuzz_$target" "${options[@]}" "${corpora[@]}" >"$build/$target.log" 2>&1 &
    pids[$target]=$!
}

declare -A pids
failed=()
report() {
    local target=$1
    if wait "${pids[$target]}"; then
        echo "fuzz_$target: $(grep -E '^Done [0-9]+ runs' "$build/$target.log" || echo "ended")," \
            "$(find "$build/corpus/$target" -type f | wc -l) inputs in its corpus"
    else
        failed+=("$target")
        echo "fuzz_$target FAILED; the end of $build/$target.log:" >&2
        grep -v -E '^#[0-9]+' "$build/$target.log" | tail -n 60 >&2
    fi
}

echo "fuzzing ${#targets[@]} targets at once on $cores cores for $wall s"
for target in "${targets[@]}"; do
    start "$target"
done
for target in "${targets[@]}"; do
    report "$target"
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzzing found faults in: ${failed[*]} (inputs in $build/artifacts/)" >&2
    exit 1
fi
echo "fuzzing: ${#targets[@]} passed, 0 failed"
