#!/usr/bin/env bash
# Installs what is missing (Debian 12), then configures and builds into build/.
#
#   scripts/setup.sh           what building and running the program need (./run)
#   scripts/setup.sh --tests   that, and the tools of every test tier and of .ci/run (./test)
set -euo pipefail
cd "$(dirname "$0")/.."

# Building and running: the compiler, Qt, fontconfig's headers, the JSON library, the Chinese
# faces and the tools that cut them down to the program's characters, Qt's Chinese texts, and for
# a machine without a display a virtual X server and xwininfo (scripts/screenshot.sh).
packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev
          libfontconfig-dev nlohmann-json3-dev fonts-noto-cjk python3-fonttools
          qt6-translations-l10n xvfb x11-utils)
if [ "${1:-}" = --tests ]; then
    # End-to-end: X input, pictures and the close-message helper; package: the .deb and its
    # checks; .ci/run: clang with libFuzzer, llvm to symbolize sanitizer reports, and valgrind
    # for the start-up's budget (bench/guard); the format check: clang-format of one version
    # (scripts/check-format.sh).
    packages+=(libx11-dev xauth xdotool imagemagick appstream desktop-file-utils dpkg-dev file
               clang libclang-rt-14-dev llvm valgrind clang-format-14)
fi
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
        || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    if [ "$(id -u)" -eq 0 ]; then
        sudo=()
    elif command -v sudo >/dev/null 2>&1; then
        sudo=(sudo)
    else
        echo "Cannot install as a normal user without sudo. Run as root:" >&2
        echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build build -j"$(nproc)"
