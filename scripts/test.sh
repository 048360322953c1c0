#!/usr/bin/env bash
# Sets up, builds and runs every test. The end-to-end tests start their own
# X servers; the playback tests share a private sound server started here.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/check-layers.sh  # an include against the order of the layers fails before any build
scripts/setup.sh
# The benchmarks are built, never run, so that they keep compiling.
cmake -S . -B build -DZERNITA_BENCHMARKS=ON >/dev/null
cmake --build build

# Ninja orders some steps on its own that other generators need spelled out:
# build the game once with Unix Makefiles, in parallel, so a missing
# dependency shows here and not on a contributor's machine.
cmake -S . -B build-make -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-make --target zernita -j2 >/dev/null

if [ -x scripts/sound-server.sh ]; then
    trap 'scripts/sound-server.sh stop' EXIT
    eval "$(scripts/sound-server.sh start)"
fi

# The Debian package, built with Debian's flags in build-package/ and checked
# as a distribution would; the package's end-to-end test below starts it.
scripts/package.sh --check

ctest --test-dir build --output-on-failure --parallel 2 --timeout 300

# The unit and window tests again under the address and undefined-behaviour
# sanitizers, then short fuzzing runs of the file readers.
scripts/sanitize.sh
