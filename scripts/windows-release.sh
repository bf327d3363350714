#!/usr/bin/env bash
# Builds the Windows release on Debian 12: a cross-built Qt (once, cached outside the work tree),
# the program for x86_64 Windows, its folder, a ZIP and an NSIS installer in build/windows/.
#
#   scripts/windows-release.sh            build the release
#   scripts/windows-release.sh --test     build it, then install and run it under Wine on Xvfb
#   scripts/windows-release.sh --qt-only  only the cross-built Qt (the long first stage)
#
# OSTREVAN_WINDOWS_CACHE (default ~/.cache/ostrevan-windows) holds Qt's source, build and prefix.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

mode=release
case "${1:-}" in
    "") ;;
    --test) mode=test ;;
    --qt-only) mode=qt ;;
    *) echo "usage: $0 [--test|--qt-only]" >&2; exit 2 ;;
esac

cache=${OSTREVAN_WINDOWS_CACHE:-$HOME/.cache/ostrevan-windows}
qt_version=6.4.2
qt_prefix=$cache/qt-$qt_version-mingw64
out=$root/build/windows
toolchain=$root/cmake/mingw-w64-x86_64.cmake
jobs=$(nproc)

stage_started=0
stage() {
    local now
    now=$(date +%s)
    if [ "$stage_started" -ne 0 ]; then
        printf '== %s: %d s\n' "$stage_name" $((now - stage_started))
    fi
    stage_name=${1:-}
    stage_started=$now
    [ -z "$stage_name" ] || printf '== %s\n' "$stage_name"
}

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        echo "Run as root: $*" >&2
        exit 1
    fi
}

install_packages() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    as_root apt-get update -qq
    as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Debian's own source package of qtbase, so the cross Qt is the same release as the host Qt whose
# tools (moc, rcc, uic) it builds with.
fetch_qt_source() {
    local list=/etc/apt/sources.list.d/ostrevan-deb-src.sources
    if ! apt-get source --print-uris qt6-base >/dev/null 2>&1; then
        as_root tee "$list" >/dev/null <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
        as_root apt-get update -qq
    fi
    (cd "$cache/src" && apt-get source -qq qt6-base >/dev/null)
}

build_qt() {
    [ -f "$qt_prefix/.complete" ] && { echo "cross Qt: $qt_prefix (cached)"; return; }
    stage "Qt source"
    local src
    mkdir -p "$cache/src"
    src=$(find "$cache/src" -maxdepth 1 -type d -name "qt6-base-$qt_version*" | head -n1)
    if [ -z "$src" ]; then
        fetch_qt_source
        src=$(find "$cache/src" -maxdepth 1 -type d -name "qt6-base-$qt_version*" | head -n1)
    fi
    stage "Qt configure"
    rm -rf "$cache/qt-build"
    cmake -S "$src" -B "$cache/qt-build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$qt_prefix" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake \
        -DBUILD_SHARED_LIBS=ON \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
        -DBUILD_WITH_PCH=ON \
        -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF \
        -DFEATURE_printsupport=OFF -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF \
        -DFEATURE_vulkan=OFF -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_opengl_dynamic=OFF \
        -DFEATURE_tabletevent=OFF \
        -DFEATURE_icu=OFF -DFEATURE_zstd=OFF -DFEATURE_glib=OFF -DFEATURE_pkg_config=OFF \
        -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
        -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
        -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF \
        -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF \
        > "$cache/qt-configure.log" 2>&1 \
        || { tail -n 40 "$cache/qt-configure.log"; exit 1; }
    stage "Qt build"
    cmake --build "$cache/qt-build" -j"$jobs" > "$cache/qt-build.log" 2>&1 \
        || { tail -n 40 "$cache/qt-build.log"; exit 1; }
    stage "Qt install"
    rm -rf "$qt_prefix"
    cmake --install "$cache/qt-build" > "$cache/qt-install.log" 2>&1
    touch "$qt_prefix/.complete"
}

main() {
    install_packages cmake ninja-build mingw-w64 qt6-base-dev qt6-base-dev-tools dpkg-dev xz-utils
    build_qt
    stage
    [ "$mode" = qt ] && return
}

main
