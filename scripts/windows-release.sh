#!/usr/bin/env bash
# Builds the Windows release on Debian 12: a cross-built Qt (once, cached outside the work tree),
# the program for x86_64 Windows, its folder, a ZIP and an NSIS installer in build/windows/.
#
#   scripts/windows-release.sh            build the release
#   scripts/windows-release.sh --test     build it, then install and run it under Wine on Xvfb,
#                                         and run the core and GUI tests under Wine
#   scripts/windows-release.sh --zip      only the program, its folder and the ZIP
#   scripts/windows-release.sh --qt-only  only the cross-built Qt (the long first stage)
#   scripts/windows-release.sh --check-cache  only whether the cached cross Qt may be used
#   scripts/windows-release.sh --bench    only the program's folder with the start-up benchmark
#                                         programs beside it, in build/windows/bench (for
#                                         bench/run --windows)
#   scripts/windows-release.sh --packages the Debian packages that every mode above needs, one a
#                                         line: scripts/setup.sh --ci installs them
#
# The script installs nothing and changes no apt source: where a tool is missing it names the
# packages and how to install them, and stops, so a check that is run under a time limit only
# looks. Only building the cross Qt (--qt-only, or a building mode without a cached Qt) runs
# apt-get, as `apt-get source qt6-base` to fetch Debian's source, whose deb-src line
# scripts/setup.sh --qt-source adds; without that line it stops and says so.
#
# OSTREVAN_WINDOWS_CACHE (default ~/.cache/ostrevan-windows) holds Qt's source, build and prefix.
# A cached Qt built otherwise than this script builds it is refused. With CI=true a missing Qt is
# an error: CI never builds it.
#
# The ZIP and the installer are the same bytes whoever builds them from one commit, in whatever
# folder, at whatever time: the commit's time (SOURCE_DATE_EPOCH, when not given) stands for the
# build time in the binaries and as every file's time in the archives, no path of the build
# machine goes into a binary, and the archives hold their files in one order with one mode.
# SHA256SUMS beside them lists their checksums.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

mode=release
case "${1:-}" in
    "") ;;
    --test) mode=test ;;
    --qt-only) mode=qt ;;
    --check-cache) mode=check ;;
    --bench) mode=bench ;;
    --zip) mode=zip ;;
    --packages) mode=packages ;;
    *) echo "usage: $0 [--test|--zip|--qt-only|--check-cache|--bench|--packages]" >&2; exit 2 ;;
esac

# What each stage needs. The cache check asks the cross compiler its version; building Qt and the
# program needs the host Qt's tools, the icon's converters and the packers; the proofs run Wine on
# a virtual display.
check_packages=(mingw-w64)
build_packages=(cmake ninja-build mingw-w64 qt6-base-dev qt6-base-dev-tools dpkg-dev xz-utils git
                nlohmann-json3-dev qt6-translations-l10n nsis zip librsvg2-bin icoutils)
wine_packages=(wine wine64 xvfb xauth xdotool x11-utils imagemagick fonts-noto-cjk python3 unzip)
if [ "$mode" = packages ]; then
    printf '%s\n' "${check_packages[@]}" "${build_packages[@]}" "${wine_packages[@]}" | sort -u
    exit 0
fi

cache=${OSTREVAN_WINDOWS_CACHE:-$HOME/.cache/ostrevan-windows}
qt_version=6.4.2
qt_prefix=$cache/qt-$qt_version-mingw64
out=$root/build/windows
toolchain=$root/cmake/mingw-w64-x86_64.cmake
jobs=$(nproc)

# How the cross Qt is configured, apart from the paths of this machine. A change here makes every
# cache stale: the record below changes with it and the script refuses the old cache.
qt_options=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DBUILD_WITH_PCH=ON
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF
    -DFEATURE_printsupport=OFF -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF
    -DFEATURE_vulkan=OFF -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_opengl_dynamic=OFF
    -DFEATURE_tabletevent=OFF
    -DFEATURE_icu=OFF -DFEATURE_zstd=OFF -DFEATURE_glib=OFF -DFEATURE_pkg_config=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF
    -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF
)
# Every cross Qt this script builds carries its record: the Qt version, the compiler, the
# toolchain file and the options. Caches made before records existed hold none; they were built
# with the script as it stood when records came in, whose record has this SHA-256.
qt_record_name=ostrevan-qt-record.txt
unrecorded_qt_sha256=d4729cd943b2003b7aad188ac836bbb97b14bfb2253e485a089d3ea550efd19d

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

# Stops, naming what is missing and how to install it, unless every package given is installed.
require_packages() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return
    cat >&2 <<MISSING
Missing: ${missing[*]}. This script installs nothing; install them with
    scripts/setup.sh --ci
(everything the tests and the Windows release need), or only these, as root:
    apt-get update && apt-get install -y --no-install-recommends ${missing[*]}
MISSING
    exit 1
}

# Debian's own source package of qtbase, so the cross Qt is the same release as the host Qt whose
# tools (moc, rcc, uic) it builds with.
fetch_qt_source() {
    if ! apt-get source --print-uris qt6-base >/dev/null 2>&1; then
        echo "apt knows no source of qt6-base: add Debian's deb-src line with" >&2
        echo "    scripts/setup.sh --qt-source" >&2
        exit 1
    fi
    (cd "$cache/src" && apt-get source -qq qt6-base >/dev/null)
}

# The folder of a library of the cross compiler's runtime, as the compiler finds it; where it
# finds none, it answers the bare name.
runtime_folder() {
    local file
    file=$(x86_64-w64-mingw32-g++-posix -print-file-name="$1")
    [ -f "$file" ] || { echo "the cross compiler finds no $1" >&2; exit 1; }
    dirname "$(realpath "$file")"
}

qt_record() {
    echo "qt $qt_version"
    echo "compiler $(x86_64-w64-mingw32-g++-posix -dumpversion)"
    echo "toolchain $(sha256sum <"$toolchain" | cut -d' ' -f1)"
    printf 'option %s\n' "${qt_options[@]}"
}

rebuild_advice() {
    cat >&2 <<ADVICE
Rebuild it with this script (never by hand): remove $qt_prefix and run
    OSTREVAN_WINDOWS_CACHE=$cache scripts/windows-release.sh --qt-only
(30 minutes on two quiet cores, well over an hour on busy ones), or name an empty folder in
OSTREVAN_WINDOWS_CACHE. A cache shared with CI is then packed again from that folder.
ADVICE
}

# Takes the cached cross Qt if it was built as this script builds it; refuses it otherwise.
cached_qt_matches() {
    local record=$qt_prefix/$qt_record_name
    if [ -f "$record" ]; then
        if ! qt_record | cmp -s - "$record"; then
            echo "The cross Qt in $qt_prefix was built otherwise than this script builds it:" >&2
            qt_record | diff "$record" - | sed -n 's/^\([<>]\)/  \1/p' >&2
            echo "  (< the cache's record, > this script's)" >&2
            return 1
        fi
    elif [ "$(qt_record | sha256sum | cut -d' ' -f1)" != "$unrecorded_qt_sha256" ]; then
        echo "The cross Qt in $qt_prefix has no record of how it was built, so it was built with" >&2
        echo "the options of an earlier script, which differ from this script's." >&2
        return 1
    fi
}

# CI never builds the cross Qt: without one it stops here, before anything else is looked at.
refuse_ci_without_qt() {
    [ -f "$qt_prefix/.complete" ] || [ "${CI:-}" != true ] && return
    cat >&2 <<NOTE
No cross Qt in $cache (OSTREVAN_WINDOWS_CACHE). CI does not build one: that takes over an hour
on two cores. Unpack a prebuilt cache into an empty folder and name it in OSTREVAN_WINDOWS_CACHE,
or build one outside CI with scripts/windows-release.sh --qt-only.
NOTE
    exit 1
}

build_qt() {
    if [ -f "$qt_prefix/.complete" ]; then
        cached_qt_matches || { rebuild_advice; exit 1; }
        echo "cross Qt: $qt_prefix (cached)"
        return
    fi
    echo "Building the cross Qt once, into $qt_prefix: 30 minutes on two quiet cores, well over"
    echo "an hour on busy ones. Logs: $cache/qt-*.log"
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
        -DCMAKE_INSTALL_PREFIX="$qt_prefix" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake \
        "${qt_options[@]}" \
        > "$cache/qt-configure.log" 2>&1 \
        || { tail -n 40 "$cache/qt-configure.log"; exit 1; }
    stage "Qt build"
    cmake --build "$cache/qt-build" -j"$jobs" > "$cache/qt-build.log" 2>&1 \
        || { tail -n 40 "$cache/qt-build.log"; exit 1; }
    stage "Qt install"
    rm -rf "$qt_prefix"
    cmake --install "$cache/qt-build" > "$cache/qt-install.log" 2>&1
    qt_record >"$qt_prefix/$qt_record_name"
    touch "$qt_prefix/.complete"
}

# nlohmann_json is header-only; its Debian config points at /usr/include, which would shadow the
# MinGW C headers, so the cross build gets a prefix holding only nlohmann's headers and config.
nlohmann_prefix() {
    local prefix=$cache/nlohmann
    if [ ! -f "$prefix/share/cmake/nlohmann_json/nlohmann_jsonConfig.cmake" ]; then
        mkdir -p "$prefix/include" "$prefix/share/cmake"
        cp -r /usr/include/nlohmann "$prefix/include/"
        cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
    fi
    echo "$prefix"
}

# The program's icon in the sizes Windows uses, from the same drawing as the Linux icon.
make_icon() {
    local svg=$root/packaging/org.example.ostrevan.svg png_dir=$out/icon size pngs=()
    mkdir -p "$png_dir"
    for size in 16 24 32 48 64 256; do
        rsvg-convert -w "$size" -h "$size" -o "$png_dir/$size.png" "$svg"
        pngs+=("$png_dir/$size.png")
    done
    icotool -c -o "$out/ostrevan.ico" "${pngs[@]}"
}

build_program() {
    stage "program"
    make_icon
    # The source and build folders are named relative to the source in whatever the compiler keeps
    # of them (assertions' file names, debug information before the strip).
    cmake -S "$root" -B "$out/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_CXX_FLAGS="-ffile-prefix-map=$root/=" \
        -DCMAKE_PREFIX_PATH="$qt_prefix;$(nlohmann_prefix)" \
        -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" \
        -DOSTREVAN_WINDOWS_ICON="$out/ostrevan.ico" \
        -DCMAKE_CROSSCOMPILING_EMULATOR=wine >/dev/null
    cmake --build "$out/build" -j"$jobs" --target ostrevan > "$out/build.log" 2>&1 \
        || { tail -n 40 "$out/build.log"; exit 1; }
}

# The folder a user runs the program from: the program, the Qt libraries and plug-ins it loads, the
# C++ runtime, Qt's Chinese texts and the licences of everything shipped.
gather_folder() {
    stage "folder"
    local dir=$out/Ostrevan
    local qt_src
    qt_src=$(find "$cache/src" -maxdepth 1 -type d -name "qt6-base-$qt_version*" | head -n1)
    [ -n "$qt_src" ] || { echo "no Qt source (for its licences) in $cache/src" >&2; exit 1; }
    rm -rf "$dir"
    mkdir -p "$dir/platforms" "$dir/styles" "$dir/translations" "$dir/licenses/qt-third-party"
    cp "$out/build/ostrevan.exe" "$dir/"
    cp "$qt_prefix"/bin/Qt6{Core,Gui,Widgets}.dll "$dir/"
    cp "$qt_prefix/plugins/platforms/qwindows.dll" "$dir/platforms/"
    cp "$qt_prefix/plugins/styles/qwindowsvistastyle.dll" "$dir/styles/"
    local library from
    for library in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
        from=$(runtime_folder "$library")
        cp "$from/$library" "$dir/"
    done
    cp /usr/share/qt6/translations/qtbase_zh_CN.qm "$dir/translations/"
    cp "$root/packaging/windows/qt.conf" "$dir/"
    x86_64-w64-mingw32-strip --strip-unneeded "$dir"/*.exe "$dir"/*.dll "$dir"/*/*.dll

    cp "$root/packaging/windows/NOTICE.txt" "$dir/licenses/"
    cp "$qt_src/LICENSES/LGPL-3.0-only.txt" "$qt_src/LICENSES/GPL-3.0-only.txt" \
       "$qt_src/LICENSES/GPL-2.0-only.txt" "$dir/licenses/"
    # The licences of the code that the cross Qt's options build into its libraries (every
    # FEATURE_system_* off), each under src/3rdparty/<component>/: a missing one stops the release.
    local licence missing=()
    for licence in freetype/LICENSE.txt freetype/docs/FTL.TXT harfbuzz-ng/COPYING libpng/LICENSE \
                   pcre2/LICENCE pcre2/LICENCE-SLJIT zlib/LICENSE double-conversion/LICENSE \
                   md4c/LICENSE.md tinycbor/LICENSE forkfd/LICENSE easing/LICENSE; do
        if [ -f "$qt_src/src/3rdparty/$licence" ]; then
            cp "$qt_src/src/3rdparty/$licence" \
               "$dir/licenses/qt-third-party/${licence%%/*}-$(basename "$licence")"
        else
            missing+=("$licence")
        fi
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Qt's source in $qt_src lacks the licences of: ${missing[*]}" >&2
        exit 1
    fi
    cp /usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright \
       "$dir/licenses/gcc-runtime-copyright.txt"
    cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$dir/licenses/mingw-w64-copyright.txt"
    cp /usr/share/doc/nlohmann-json3-dev/copyright "$dir/licenses/nlohmann-json-copyright.txt"
    # One mode and one time, the commit's, for every file and folder: the archives keep both.
    chmod -R u=rwX,go=rX "$dir"
    find "$dir" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
    du -sh "$dir"
}

release_base() {
    echo "ostrevan-$(sed -n 's/^project(Ostrevan VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")-win64"
}

# The files in one order, without the owner's ids and the extra Unix times, and the times (which
# a ZIP keeps as local time) read in UTC.
pack_zip() {
    stage "ZIP"
    local base
    base=$(release_base)
    rm -f "$out/$base.zip" "$out/SHA256SUMS"
    (cd "$out" && find Ostrevan | LC_ALL=C sort | TZ=UTC zip -qX9 -@ "$base.zip")
    ls -l "$out/$base.zip"
}

pack_installer() {
    stage "installer"
    local base version
    base=$(release_base)
    version=${base#ostrevan-}
    version=${version%-win64}
    rm -f "$out/$base-setup.exe"
    makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSOURCE_DIR="$out/Ostrevan" \
        -DICON="$out/ostrevan.ico" -DOUTFILE="$out/$base-setup.exe" \
        "$root/packaging/windows/ostrevan.nsi"
    (cd "$out" && sha256sum "$base.zip" "$base-setup.exe" >SHA256SUMS)
    ls -l "$out/$base-setup.exe"
    cat "$out/SHA256SUMS"
}

# The rules that need no window, built for Windows and run there: reading decimals, dates and the
# backup file's bytes are where the platforms' C and C++ libraries differ. Then the Win32 save.
core_tests_under_wine() {
    # The start-up benchmark programs too, so that bench/run --windows keeps building.
    cmake --build "$out/build" -j"$jobs" --target core_test_programs win_save bench_startup >/dev/null
    local gcc_runtime threads_runtime
    gcc_runtime=$(runtime_folder libstdc++-6.dll)
    threads_runtime=$(runtime_folder libwinpthread-1.dll)
    local dirs=("$qt_prefix/bin" "$gcc_runtime" "$threads_runtime")
    local dir search=""
    for dir in "${dirs[@]}"; do search+="Z:${dir//\//\\};"; done # Wine's drive Z: is /
    local status=0
    WINEPREFIX=$out/wine-tests WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEPATH=$search \
        ctest --test-dir "$out/build" -R '^core_' --output-on-failure || status=$?
    # The prefix's Wine server and services end here, whether the tests passed or not.
    WINEPREFIX=$out/wine-tests wineserver -k 2>/dev/null || true
    WINEPREFIX=$out/wine-tests wineserver -w 2>/dev/null || true
    [ "$status" -eq 0 ] || exit "$status"
    # The save and the move aside when another process holds the file, and other faults.
    WINEPREFIX=$out/wine-tests "$root/tests/windows/save_test.sh" "$out/build" "$qt_prefix/bin"
}

# The window's tests on Windows' own platform (tests/windows/gui_test.sh).
gui_tests_under_wine() {
    cmake --build "$out/build" -j"$jobs" --target gui_test_programs > "$out/gui-build.log" 2>&1 \
        || { tail -n 40 "$out/gui-build.log"; exit 1; }
    WINEPREFIX=$out/wine-tests "$root/tests/windows/gui_test.sh" "$out/build" "$out/Ostrevan" \
        "$qt_prefix/bin"
}

# The start-up variants of bench/ in a copy of the program's folder, so that they load the same
# libraries, plug-ins and translations as the program.
gather_bench() {
    stage "benchmark programs"
    cmake --build "$out/build" -j"$jobs" --target bench_startup > "$out/bench-build.log" 2>&1 \
        || { tail -n 40 "$out/bench-build.log"; exit 1; }
    rm -rf "$out/bench"
    cp -r "$out/Ostrevan" "$out/bench"
    cp "$out"/build/bench_startup_*.exe "$out/bench/"
    x86_64-w64-mingw32-strip --strip-unneeded "$out"/bench/bench_startup_*.exe
}

main() {
    if [ "$mode" = check ]; then
        require_packages "${check_packages[@]}"
        [ -f "$qt_prefix/.complete" ] || { echo "no cross Qt in $qt_prefix" >&2; exit 1; }
        cached_qt_matches || { rebuild_advice; exit 1; }
        echo "cross Qt: $qt_prefix (cached, built as this script builds it)"
        return
    fi
    refuse_ci_without_qt
    require_packages "${build_packages[@]}"
    case $mode in test | bench) require_packages "${wine_packages[@]}" ;; esac
    build_qt
    [ "$mode" = qt ] && { stage; return; }
    if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
        SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>/dev/null) \
            || { echo "Not a git checkout: give the commit's time in SOURCE_DATE_EPOCH" >&2; exit 1; }
    fi
    export SOURCE_DATE_EPOCH
    mkdir -p "$out"
    # Kept for tests/windows/reproducible_test.sh, whose second build must take the same time.
    echo "$SOURCE_DATE_EPOCH" >"$out/source-date-epoch"
    build_program
    gather_folder
    if [ "$mode" = bench ]; then
        gather_bench
        stage
        return
    fi
    pack_zip
    [ "$mode" = zip ] && { stage; return; }
    pack_installer
    if [ "$mode" = test ]; then
        stage "core tests under Wine"
        core_tests_under_wine
        stage "GUI tests under Wine"
        gui_tests_under_wine
        stage "installer under Wine"
        "$root/tests/windows/wine_test.sh" "$out" "$root"
    fi
    stage
}

main
