#!/usr/bin/env bash
# Builds the unit and window tests with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/, with the compiler of the main
# build, and runs them; the end-to-end tests and the benchmarks stay out.
# When clang is installed it then builds the fuzzing targets in build-fuzz/
# and gives each a short run over its seeds in tests/fuzz/<target>/corpus/.
# (Only the readers are built with clang: the content generator draws the
# asset tree a little differently when clang compiles it.)
#
# ZERNITA_FUZZ_RUNS sets the number of inputs per target (default 20000).
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${ZERNITA_FUZZ_RUNS:-20000}
sanitizers="-fsanitize=address,undefined"

# configure <folder> [cmake options...]
configure() {
    local folder=$1
    shift
    [ -f "$folder/CMakeCache.txt" ] && return
    local options=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo)
    command -v ccache >/dev/null && options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake -S . -B "$folder" "${options[@]}" "$@" \
        -DCMAKE_CXX_FLAGS="$sanitizers -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
        -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" \
        -DCMAKE_MODULE_LINKER_FLAGS="$sanitizers" \
        -DCMAKE_SHARED_LINKER_FLAGS="$sanitizers" >/dev/null
}

export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0

# Everything, end-to-end programs included: a list of test targets would go
# stale as tests come and go, and the few extra programs cost little.
configure build-asan
cmake --build build-asan -j2
ctest --test-dir build-asan -LE e2e --output-on-failure --parallel 2 --timeout 600

command -v clang++ >/dev/null || { echo "== no clang: the fuzzing targets are skipped"; exit 0; }
fuzzers=($(cd tests/fuzz && ls -d -- */ | tr -d /))
configure build-fuzz -DCMAKE_CXX_COMPILER=clang++
cmake --build build-fuzz -j2 --target "${fuzzers[@]/#/fuzz_}"
for fuzzer in "${fuzzers[@]}"; do
    found=build-fuzz/found/$fuzzer
    mkdir -p "$found"
    echo "== fuzzing the $fuzzer reader: $runs inputs"
    # New inputs go to the first folder, so the seeds in the tree stay as they are.
    build-fuzz/bin/fuzz_$fuzzer -runs="$runs" -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
        "$found" "tests/fuzz/$fuzzer/corpus" 2>"$found.log" \
        || { tail -n 60 "$found.log"; exit 1; }
    grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "$found.log" || true
done
