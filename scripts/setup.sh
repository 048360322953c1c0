#!/usr/bin/env bash
# Installs what building, playing and testing the game need, then builds it.
# Quick when everything is already there: it installs only what is missing
# and rebuilds only what changed.
#   scripts/setup.sh [--install-only]   (--install-only: no build; the test
#                                        command builds with flags of its own)
set -euo pipefail
cd "$(dirname "$0")/.."
case ${1:-} in
    "") build=true ;;
    --install-only) build=false ;;
    *)
        echo "usage: scripts/setup.sh [--install-only]" >&2
        exit 2
        ;;
esac

packages=(
    cmake g++ ninja-build pkg-config git
    qt6-base-dev qt6-multimedia-dev qt6-svg-dev libqt6svg6 libxkbcommon-dev libx11-dev
    speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
    gstreamer1.0-plugins-good fonts-sil-andika
    xvfb xdotool imagemagick x11-utils
    at-spi2-core python3-pyatspi dbus qt6-translations-l10n
    clang libclang-rt-14-dev clang-format
    dpkg-dev lintian desktop-file-utils appstream
)
# A sound server for the playback tests; its recommends would pull in a desktop.
# The screen reader test's Orca and a small window manager, likewise.
lean_packages=(pulseaudio pulseaudio-utils orca openbox)
command -v npm >/dev/null 2>&1 || packages+=(npm)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing() {
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' || echo "$p"
    done
}

want=($(missing "${packages[@]}"))
want_lean=($(missing "${lean_packages[@]}"))
if [ ${#want[@]} -gt 0 ] || [ ${#want_lean[@]} -gt 0 ]; then
    echo "== installing: ${want[*]} ${want_lean[*]}"
    export DEBIAN_FRONTEND=noninteractive
    as_root apt-get update -qq
    [ ${#want[@]} -eq 0 ] || as_root apt-get install -y -qq "${want[@]}" >/dev/null
    [ ${#want_lean[@]} -eq 0 ] || as_root apt-get install -y -qq --no-install-recommends "${want_lean[@]}" >/dev/null
fi

# The artwork is composed from an emoji set installed from npm, pinned by the lock file.
if [ ! -f node_modules/@iconify-json/fluent-emoji-flat/icons.json ] \
    || [ package-lock.json -nt node_modules/.package-lock.json ]; then
    echo "== installing the artwork's npm packages"
    npm ci --no-audit --no-fund --loglevel=error
fi

$build || exit 0
if [ ! -f build/CMakeCache.txt ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build build
