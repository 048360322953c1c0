#!/usr/bin/env bash
# Sets up, builds and runs every test. The end-to-end tests start their own
# X servers; the playback tests share a private sound server started here.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

if [ -x scripts/sound-server.sh ]; then
    trap 'scripts/sound-server.sh stop' EXIT
    eval "$(scripts/sound-server.sh start)"
fi

ctest --test-dir build --output-on-failure --parallel 2 --timeout 300
