#!/usr/bin/env bash
# Builds the Debian package of the game into build-package/ (named once, in
# packaging/package-folder), with Debian's hardening flags, from the same
# install rules as `cmake --install`.
#   scripts/package.sh           build the package
#   scripts/package.sh --check   build it, then check it as a distribution
#                                would: lintian, the menu and session entries and the
#                                metainfo as installed
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${ZERNITA_PACKAGE_DIR:-$(cat packaging/package-folder)}

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cflags=$(dpkg-buildflags --get CXXFLAGS)
cppflags=$(dpkg-buildflags --get CPPFLAGS)
ldflags=$(dpkg-buildflags --get LDFLAGS)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

echo "== building the package in $dir"
# Build type None: the flags are exactly Debian's, with nothing added.
# Unix Makefiles, as Debian's own tools build: the other builds use Ninja,
# which orders some steps on its own that other generators need spelled out,
# so a missing dependency shows here and not on a contributor's machine.
cmake -S . -B "$dir" -G "Unix Makefiles" "${launcher[@]}" \
    -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF \
    -DCMAKE_CXX_FLAGS="$cflags $cppflags" \
    -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
    -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" \
    -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$dir" -j2
rm -f "$dir"/zernita_*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
deb=$(ls "$dir"/zernita_*.deb)
echo "$deb"

[ "${1:-}" = "--check" ] || exit 0

echo "== checking $deb"
lintian --fail-on error,warning "$deb"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root"/usr/share/applications/*.desktop "$root"/usr/share/xsessions/*.desktop
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml
