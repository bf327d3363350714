#!/usr/bin/env bash
# Installs what is missing (Debian 12), then configures and builds into build/.
#
#   scripts/setup.sh           what building and running the program need (./run); builds the
#                              program alone (and the window picture of scripts/screenshot.sh)
#   scripts/setup.sh --tests   that, and the tools of every test tier (./test); builds everything
#   scripts/setup.sh --ci      that, and the Windows release's tools: everything .ci/run's steps
#                              need, installed in one step before the first of them
#   scripts/setup.sh --qt-source  only Debian's deb-src line, from which the Windows release's
#                              first build of its cross Qt fetches Qt's source (apt-get source)
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
    cat >&2 <<ELSEWHERE
Set-up needs Debian 12 (bookworm) or a system derived from it: it installs Debian's packages with
apt-get. Elsewhere install by hand CMake, Ninja, g++ 12 or later, Qt 6.4 or later (Core, Gui,
Widgets, Test, with its translations), fontconfig's headers, nlohmann-json 3, a CJK font (Noto CJK),
Python 3 with fontTools, and for the tests Xvfb, xdotool, ImageMagick, D-Bus, at-spi2-core and
pyatspi; then build with
    cmake -S . -B build -G Ninja && cmake --build build
ELSEWHERE
    exit 1
fi

# Building and running: the compiler, Qt, fontconfig's headers, the JSON library, the Chinese
# faces and the tools that cut them down to the program's characters, Qt's Chinese texts, and for
# a machine without a display a virtual X server and xwininfo (scripts/screenshot.sh).
packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev
          libfontconfig-dev nlohmann-json3-dev fonts-noto-cjk python3-fonttools
          qt6-translations-l10n xvfb x11-utils)
if [ "$(id -u)" -eq 0 ]; then
    sudo=()
elif command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
else
    sudo=(false)
fi

if [ "${1:-}" = --qt-source ]; then
    list=/etc/apt/sources.list.d/ostrevan-deb-src.sources
    if [ "${sudo[*]}" = false ]; then
        echo "Cannot add an apt source as a normal user without sudo: run this as root." >&2
        exit 1
    fi
    "${sudo[@]}" tee "$list" >/dev/null <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
    "${sudo[@]}" apt-get update -qq
    exit 0
fi

if [ "${1:-}" = --tests ] || [ "${1:-}" = --ci ]; then
    # End-to-end: X input, the accessibility tree the tests find the window's parts in (a private
    # D-Bus session, its accessibility bus and Python's AT-SPI client), pictures of a failure and
    # the close-message helper; package: the .deb and its checks; .ci/run: clang with libFuzzer,
    # llvm to symbolize sanitizer reports, and valgrind for the start-up's budget (bench/guard);
    # the format check: clang-format of one version (scripts/check-format.sh), which asks git for
    # the files it checks; the backup file's tests: strace, which watches the order of a save's
    # writes and flushes, and mkfs.ext2 and mkfs.btrfs for nearly full disks of their own; the
    # number test: the sources of a decimal-comma locale; the accessibility test: Qt's platform
    # headers, through which it hears what a screen reader does; the font test: DejaVu Sans, one
    # of the families it compares (fontconfig takes it or one of several others).
    packages+=(libx11-dev xauth xdotool dbus-daemon at-spi2-core python3-pyatspi imagemagick
               appstream desktop-file-utils dpkg-dev file clang libclang-rt-14-dev llvm valgrind
               clang-format-14 git strace e2fsprogs btrfs-progs locales qt6-base-private-dev
               fonts-dejavu-core)
fi
if [ "${1:-}" = --ci ]; then
    windows_packages=$(scripts/windows-release.sh --packages)
    mapfile -t packages < <(printf '%s\n' "${packages[@]}" $windows_packages | sort -u)
fi
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
        || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    if [ "${sudo[*]}" = false ]; then
        echo "Cannot install as a normal user without sudo. Run as root:" >&2
        echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    # A package left half configured by an earlier install that was stopped would make apt-get
    # refuse every install until dpkg finishes it.
    if [ -n "$(dpkg --audit 2>/dev/null)" ]; then
        "${sudo[@]}" dpkg --configure -a
    fi
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Numbers are read the same under every locale: the number test reads them under a decimal-comma
# one too, and under CI fails where there is none.
if { [ "${1:-}" = --tests ] || [ "${1:-}" = --ci ]; } \
    && ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
    echo "Making the locale de_DE.UTF-8"
    if [ "${sudo[*]}" = false ]; then
        echo "Cannot make a locale as a normal user without sudo. Run as root:" >&2
        echo "  localedef -i de_DE -f UTF-8 de_DE.UTF-8" >&2
        exit 1
    fi
    "${sudo[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
if [ "${1:-}" = --tests ] || [ "${1:-}" = --ci ]; then
    cmake --build build -j"$(nproc)"
else
    # The program alone, and the window picture that ./run takes without a display
    # (scripts/screenshot.sh): no test, fuzz replay or benchmark.
    cmake --build build -j"$(nproc)" --target ostrevan ostrevan_grabwindow
fi
