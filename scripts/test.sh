#!/usr/bin/env bash
# Sets up, builds and runs every test. The end-to-end tests start their own
# X servers; the playback tests share a private sound server started here.
set -euo pipefail
cd "$(dirname "$0")/.."
# A test that needs a sound server, a display, the accessibility bus or a
# program the set-up installs fails here when it is missing, instead of
# skipping: a green run must have played and shown everything.
export ZERNITA_REQUIRE_DEVICES=1

# Qt Test skips inside a test program that ctest counts as passed: the total
# of the "Totals:" lines of its log, and each skip with its reason.
report_skips() {
    local log=$1/Testing/Temporary/LastTest.log
    [ -f "$log" ] || return 0
    local skipped
    skipped=$(sed -n 's/^Totals: .*, \([0-9]*\) skipped,.*/\1/p' "$log" | awk '{ n += $1 } END { print n + 0 }')
    echo "== $skipped test functions skipped in $1/"
    grep -E '^SKIP +: ' "$log" | sed 's/^/   /' || true
}
scripts/check-layers.sh  # an include against the order of the layers fails before any build
scripts/setup.sh --install-only
# Every source in the project's own format (.clang-format); the generated
# file's template holds placeholders that are not C++ yet.
git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
# The tests start buses and services that write into the user's settings
# database; each gets a home of its own, and the user's is left as it was.
dconf_database=${XDG_CONFIG_HOME:-$HOME/.config}/dconf/user
dconf_before=$(sha256sum "$dconf_database" 2>/dev/null || echo "no $dconf_database")
# The benchmarks are built, never run, so that they keep compiling; a
# warning is an error here, so that none is left for the next one to read.
# (The set-up leaves the build to this line, so that a fresh machine
# compiles everything once, with these flags.)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZERNITA_BENCHMARKS=ON \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build build

# eval of a failed command substitution succeeds: check the start itself.
trap 'scripts/sound-server.sh stop' EXIT
if ! sound_exports=$(scripts/sound-server.sh start); then
    echo "== the private sound server did not start (see above); the playback tests cannot run" >&2
    exit 1
fi
eval "$sound_exports"

# The Debian package, built with Debian's flags in build-package/ and checked
# as a distribution would; the package's end-to-end test below starts it.
scripts/package.sh --check

status=0
ctest --test-dir build --output-on-failure --parallel 2 --timeout 300 || status=$?
report_skips build
[ "$status" -eq 0 ] || exit "$status"

# The unit and window tests again under the address and undefined-behaviour
# sanitizers, then short fuzzing runs of the file readers.
scripts/sanitize.sh

if [ "$(sha256sum "$dconf_database" 2>/dev/null || echo "no $dconf_database")" != "$dconf_before" ]; then
    echo "== the tests changed the user's settings database $dconf_database" >&2
    exit 1
fi
