#!/usr/bin/env bash
# Builds Tabulon for Windows on a Debian machine: a Qt for x86_64-w64-mingw32
# made from Debian's own source package of the installed Qt (kept in a cache
# folder and reused), then the program, its tests and the program folder.
#
#   bash scripts/build-windows.sh            everything
#   bash scripts/build-windows.sh --qt-only  only the Qt for Windows
#
# TABULON_WIN_QT     where the Qt for Windows is installed (default
#                    /var/cache/tabulon-windows/qt-<version>)
# TABULON_WIN_WORK   where Qt's source is unpacked and built (default
#                    /var/cache/tabulon-windows/work)
# TABULON_WIN_BUILD  the program's build folder (default build-windows)
# TABULON_WIN_JOBS   parallel jobs (default: number of processors)
# TABULON_WIN_TARGETS  only these targets of the program's build (e.g. "tabulon"
#                    for the program and its modules, enough for the MSI)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
qt_only=0
[ "${1:-}" = "--qt-only" ] && qt_only=1

triplet=x86_64-w64-mingw32
jobs=${TABULON_WIN_JOBS:-$(nproc)}
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

# --- What the build needs ------------------------------------------------
need_packages() {
  local missing=() p
  for p in "$@"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
  if [ ${#missing[@]} -gt 0 ]; then
    $SUDO apt-get -o DPkg::Lock::Timeout=900 update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=900 install -y --no-install-recommends "${missing[@]}"
  fi
}
need_packages build-essential cmake ninja-build ccache dpkg-dev patch qt6-base-dev qt6-base-dev-tools \
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools \
  qt6-translations-l10n libgtest-dev wine wine64 xvfb xauth msitools wixl librsvg2-bin python3 \
  xdotool x11-apps imagemagick

qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)   # e.g. 6.4.2+dfsg-10
qt_upstream=${qt_version%%+*}
qt_upstream=${qt_upstream%%-*}
cache=/var/cache/tabulon-windows
toolchain=$root/cmake/mingw-w64-x86_64.cmake
qt_prefix=${TABULON_WIN_QT:-$cache/qt-$qt_version}
work=${TABULON_WIN_WORK:-$cache/work}

# --- Qt for Windows --------------------------------------------------------
build_qt() {
  mkdir -p "$work"
  # Debian's source package, with Debian's patches applied by dpkg-source.
  if ! ls /etc/apt/sources.list.d/*.sources /etc/apt/sources.list 2>/dev/null | xargs grep -qs 'deb-src'; then
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      sed -n '/^Types:/!p' /etc/apt/sources.list.d/debian.sources >/dev/null
      $SUDO sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
        | $SUDO tee /etc/apt/sources.list.d/tabulon-src.sources >/dev/null
    else
      grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' \
        | $SUDO tee /etc/apt/sources.list.d/tabulon-src.list >/dev/null
    fi
    $SUDO apt-get -o DPkg::Lock::Timeout=900 update
  fi
  local src=$work/qt6-base-$qt_upstream
  if [ ! -f "$src/.tabulon-unpacked" ]; then
    rm -rf "$src"
    (cd "$work" && apt-get source --download-only "qt6-base=$qt_version" \
       && dpkg-source -x qt6-base_"${qt_version#*:}".dsc "$src")
    touch "$src/.tabulon-unpacked"
  fi
  # Our few changes to Qt for this compiler (scripts/windows/qt-*.patch).
  local patch
  for patch in "$root"/scripts/windows/qt-*.patch; do
    [ -f "$patch" ] || continue
    if [ ! -f "$src/.tabulon-$(basename "$patch")" ]; then
      patch -d "$src" -p1 --forward < "$patch"
      touch "$src/.tabulon-$(basename "$patch")"
    fi
  done

  local qtbuild=$work/qt-build
  # A build cut short (a stopped machine) goes on where it was: configured
  # once for this version, its finished steps are kept.
  if [ "$(cat "$qtbuild/.tabulon-configured" 2>/dev/null)" != "$qt_version" ]; then
    rm -rf "$qtbuild"
    # Only what the program uses: Core, Gui, Widgets, PrintSupport, Test and the
    # platform plugins (windows, and offscreen for the window tests). Tablet
    # events stay off (Debian's source has no wintab.h); OpenGL is switched off
    # at its input so that "dynamic OpenGL" goes with it.
    cmake -S "$src" -B "$qtbuild" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$qt_prefix" \
      -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
      -DQT_QMAKE_TARGET_MKSPEC=win32-g++ \
      -DBUILD_SHARED_LIBS=ON \
      -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
      -DINPUT_opengl=no \
      -DFEATURE_tabletevent=OFF \
      -DFEATURE_direct2d=ON \
      -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF \
      -DFEATURE_concurrent=OFF -DFEATURE_accessibility=ON \
      -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF \
      -DFEATURE_system_jpeg=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF \
      -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_md4c=OFF
    echo "$qt_version" > "$qtbuild/.tabulon-configured"
  fi
  cmake --build "$qtbuild" -j "$jobs"
  cmake --install "$qtbuild"
  # Qt's French texts: the same files on every system.
  mkdir -p "$qt_prefix/translations"
  cp /usr/share/qt6/translations/qtbase_fr.qm "$qt_prefix/translations/"
  echo "$qt_stamp" > "$qt_prefix/.tabulon-qt-version"
}

# The cached Qt is the one of this version with these patches; another is
# built again (from where its build stands: only what changed is compiled).
qt_stamp="$qt_version $(cat "$root"/scripts/windows/qt-*.patch 2>/dev/null | sha1sum | cut -c1-12)"
if [ "$(cat "$qt_prefix/.tabulon-qt-version" 2>/dev/null)" = "$qt_stamp" ]; then
  echo "Qt for Windows: $qt_prefix (cached)"
else
  start=$(date +%s)
  build_qt
  echo "Qt for Windows built in $(( $(date +%s) - start )) s: $qt_prefix"
fi
[ "$qt_only" = 1 ] && exit 0

# --- GoogleTest for Windows, from Debian's sources of it -----------------------
gtest_version=$(dpkg-query -W -f='${Version}' libgtest-dev)
gtest_prefix=${TABULON_WIN_GTEST:-$cache/gtest-$gtest_version}
if [ ! -f "$gtest_prefix/.tabulon-gtest-version" ]; then
  rm -rf "$work/gtest-build"
  cmake -S /usr/src/googletest -B "$work/gtest-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$gtest_prefix" -DBUILD_GMOCK=OFF -DBUILD_SHARED_LIBS=OFF
  cmake --build "$work/gtest-build" -j "$jobs"
  cmake --install "$work/gtest-build"
  echo "$gtest_version" > "$gtest_prefix/.tabulon-gtest-version"
fi

# --- The program and its tests ---------------------------------------------
build=${TABULON_WIN_BUILD:-$root/build-windows}
# The icon of the program file, its shortcut and its uninstall entry, drawn
# from the desktop icon at the sizes Windows shows.
mkdir -p "$build/icone"
for s in 16 32 48 256; do
  rsvg-convert -w $s -h $s "$root/data/org.tabulon.Tabulon.svg" -o "$build/icone/$s.png"
done
python3 "$root/scripts/png-to-ico.py" "$build/icone/tabulon.ico" "$build"/icone/{16,32,48,256}.png
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root} CCACHE_NOHASHDIR=1
start=$(date +%s)
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_FIND_ROOT_PATH=$qt_prefix;$gtest_prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DTABULON_WINDOWS_ICON="$build/icone/tabulon.ico" \
  -DTABULON_BENCH=OFF -DTABULON_TESTS="${TABULON_WIN_TESTS:-ON}"
# shellcheck disable=SC2086
cmake --build "$build" -j "$jobs" ${TABULON_WIN_TARGETS:+--target $TABULON_WIN_TARGETS}
echo "Tabulon for Windows built in $(( $(date +%s) - start )) s: $build"

# --- The program folder ------------------------------------------------------
# What an installation puts under Program Files: the program, its modules,
# the Qt libraries and plugins it loads, the compiler's runtime, Qt's French
# texts, the read-me and the icon. qt.conf makes the folder Qt's prefix, so
# that the plugins and translations are found beside the program.
app=$build/Tabulon
rm -rf "$app"
mkdir -p "$app/platforms" "$app/styles" "$app/imageformats" "$app/translations"
cp "$build/tabulon.exe" "$build/tabulon_impression.dll" "$app/"
[ -f "$build/tabulon_son.dll" ] && cp "$build/tabulon_son.dll" "$app/"
for m in Core Gui Widgets PrintSupport; do cp "$qt_prefix/bin/Qt6$m.dll" "$app/"; done
cp "$qt_prefix/plugins/platforms/qwindows.dll" "$app/platforms/"
cp "$qt_prefix"/plugins/styles/*.dll "$app/styles/" 2>/dev/null || true
cp "$qt_prefix"/plugins/imageformats/*.dll "$app/imageformats/" 2>/dev/null || true
runtime=$(dirname "$($triplet-g++-posix -print-file-name=libstdc++-6.dll)")
cp "$runtime/libstdc++-6.dll" "$runtime/libgcc_s_seh-1.dll" "$app/"
cp "/usr/$triplet/lib/libwinpthread-1.dll" "$app/"
cp /usr/share/qt6/translations/qtbase_fr.qm "$app/translations/"
printf '[Paths]\r\nPrefix = .\r\n' > "$app/qt.conf"
cp "$root/data/lisezmoi.txt" "$app/"
cp "$build/icone/tabulon.ico" "$app/"
$triplet-strip --strip-unneeded "$app"/*.exe "$app"/*.dll
echo "Program folder: $app ($(du -sh "$app" | cut -f1))"

# --- The MSI ---------------------------------------------------------------------
TABULON_WIN_BUILD=$build bash "$root/scripts/package-msi.sh" "$app" "$build/icone/tabulon.ico"
