#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/, with the compiler of the main build, and runs the unit and
# window tests and the start-and-close stress, then a few end-to-end tests
# against this build's own zernita and zernita-pictures: the real start-up,
# windows, drags, keys, speech and sound, and the seeded monkey, with leaks
# checked as each program ends. The benchmarks are built, not run.
# When clang is installed it then builds the fuzzing targets in build-fuzz/
# and gives each a short run over its seeds in tests/fuzz/<target>/corpus/.
# (Only the readers are built with clang: the content generator draws the
# asset tree a little differently when clang compiles it.)
#
# All of the project's code in build-fuzz/ is compiled for coverage
# (-fsanitize=fuzzer-no-link); only the targets link libFuzzer itself. Without
# that, libFuzzer sees its own few edges and none of the reader it feeds. So
# that this cannot come back unnoticed, each run prints the edges its seeds
# reach and fails when they fall below the floor written in
# tests/fuzz/<target>/coverage-floor.
#
#   scripts/sanitize.sh          both
#   scripts/sanitize.sh --fuzz   the fuzzing targets only
#
# ZERNITA_FUZZ_RUNS sets the number of inputs per target (default 20000);
# ZERNITA_ASAN_DIR and ZERNITA_FUZZ_DIR name other build folders.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${ZERNITA_FUZZ_RUNS:-20000}
asan_dir=${ZERNITA_ASAN_DIR:-build-asan}
fuzz_dir=${ZERNITA_FUZZ_DIR:-build-fuzz}
case ${1:-} in
    "") only_fuzz=false ;;
    --fuzz) only_fuzz=true ;;
    *)
        echo "usage: scripts/sanitize.sh [--fuzz]" >&2
        exit 2
        ;;
esac
sanitizers="-fsanitize=address,undefined"

# configure <folder> <more compile flags> [cmake options...]
# The options are written beside the cache; when they change (new flags, another
# compiler) the folder is configured afresh, as a cache keeps the old ones.
configure() {
    local folder=$1 compile=$2
    shift 2
    local options=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo)
    command -v ccache >/dev/null && options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    # -O1 and line tables only, as the sanitizers' own guides advise: the
    # reports keep their files and lines, and the instrumented build takes
    # half the time it takes with full optimisation and debug information.
    options+=("$@"
        "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
        "-DCMAKE_CXX_FLAGS=$sanitizers${compile:+ $compile} -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
        "-DCMAKE_EXE_LINKER_FLAGS=$sanitizers"
        "-DCMAKE_MODULE_LINKER_FLAGS=$sanitizers"
        "-DCMAKE_SHARED_LINKER_FLAGS=$sanitizers")
    local stamp=$folder/zernita-sanitize-options wanted
    wanted=$(printf '%s\n' "${options[@]}")
    if [ -f "$folder/CMakeCache.txt" ]; then
        [ "$(cat "$stamp" 2>/dev/null)" = "$wanted" ] && return
        echo "== $folder/ was configured with other options: configuring it afresh"
        options+=(--fresh)
    fi
    cmake -S . -B "$folder" "${options[@]}" >/dev/null
    echo "$wanted" >"$stamp"
}

# intercept_tls_get_addr=0: up to GCC 13 the runtime's __tls_get_addr hook
# takes a thread-local block that happens to start at a certain offset in a
# page for an old glibc's header, and the leak checker's tracer then dies with
# "Tracer caught signal 11" as the program ends (seen at the game's exit under
# the monkey, seed 27). Without the hook the checker does not look into the
# thread-local blocks of libraries loaded at run time.
export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0

if ! $only_fuzz; then
    # Everything, end-to-end programs included: a list of test targets would go
    # stale as tests come and go, and the few extra programs cost little.
    configure "$asan_dir" ""
    cmake --build "$asan_dir" -j2
    ctest --test-dir "$asan_dir" -LE e2e --output-on-failure --parallel 2 --timeout 600
    # Qt Test's skips, which ctest counts as passed.
    skipped=$(sed -n 's/^Totals: .*, \([0-9]*\) skipped,.*/\1/p' "$asan_dir/Testing/Temporary/LastTest.log" \
        | awk '{ n += $1 } END { print n + 0 }')
    echo "== $skipped test functions skipped in $asan_dir/"

    # The real programs: these end-to-end tests start the game of this build
    # (Xvfb, the test command's sound server, a speech service of their own),
    # and a sanitizer's report on its standard error fails them
    # (tests/e2e/Desktop.h). A few, for the time they take: full screen with
    # its scaled boxes and drags, the voice, and the seeded monkey over every
    # window and box (the stress above has started and closed the game).
    ctest --test-dir "$asan_dir" -L e2e -R '^(e2e_full_screen|e2e_voice|e2e_monkey)$' \
        --output-on-failure --timeout 900
    grep -E '^seed [0-9]+: ' "$asan_dir/Testing/Temporary/LastTest.log" | sed 's/^/   monkey: /' || true
    skipped=$(sed -n 's/^Totals: .*, \([0-9]*\) skipped,.*/\1/p' "$asan_dir/Testing/Temporary/LastTest.log" \
        | awk '{ n += $1 } END { print n + 0 }')
    echo "== $skipped end-to-end test functions skipped in $asan_dir/"
fi

command -v clang++ >/dev/null || { echo "== no clang: the fuzzing targets are skipped"; exit 0; }
fuzzers=($(cd tests/fuzz && ls -d -- */ | tr -d /))
configure "$fuzz_dir" -fsanitize=fuzzer-no-link -DCMAKE_CXX_COMPILER=clang++
cmake --build "$fuzz_dir" -j2 --target "${fuzzers[@]/#/fuzz_}"
for fuzzer in "${fuzzers[@]}"; do
    floor_file=tests/fuzz/$fuzzer/coverage-floor
    floor=$(grep -v '^#' "$floor_file" 2>/dev/null | tr -d '[:space:]' || true)
    if ! [[ $floor =~ ^[0-9]+$ ]]; then
        echo "== $floor_file: no floor for the coverage of the $fuzzer reader's seeds" >&2
        exit 1
    fi
    # New inputs go to the first folder, so the seeds in the tree stay as they
    # are; it starts empty, so that the coverage after the seeds is theirs alone.
    found=$fuzz_dir/found/$fuzzer
    rm -rf "$found"
    mkdir -p "$found"
    echo "== fuzzing the $fuzzer reader: $runs inputs"
    "$fuzz_dir/bin/fuzz_$fuzzer" -runs="$runs" -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
        "$found" "tests/fuzz/$fuzzer/corpus" 2>"$found.log" \
        || { tail -n 60 "$found.log"; exit 1; }
    seeds=$(sed -n 's/.*INITED cov: \([0-9]*\).*/\1/p' "$found.log" | head -n 1)
    final=$(sed -n 's/.*DONE *cov: \([0-9]*\).*/\1/p' "$found.log" | tail -n 1)
    echo "cov: ${seeds:-?} edges after the seeds (floor $floor), ${final:-?} after $runs inputs"
    grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "$found.log" || true
    if [ -z "$seeds" ] || [ "$seeds" -lt "$floor" ]; then
        echo "== the $fuzzer reader's seeds reach ${seeds:-no} edges, below the floor of $floor in $floor_file:" \
            "is the reader still compiled for coverage (-fsanitize=fuzzer-no-link)?" >&2
        exit 1
    fi
done
