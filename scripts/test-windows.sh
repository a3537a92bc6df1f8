#!/usr/bin/env bash
# Runs the Windows build's tests under Debian's Wine on a virtual X display:
# the core, platform and window test programs through ctest (Wine as the
# cross-compiling emulator), then the real program's first start. Builds
# first (scripts/build-windows.sh; its caches make a second run short).
#
# TABULON_WIN_SKIP_BUILD=1  use the build as it is
# TABULON_WIN_CTEST_ARGS    more arguments for ctest (-R, -E ...)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ "${TABULON_WIN_SKIP_BUILD:-0}" = 1 ] || bash "$root/scripts/build-windows.sh"

triplet=x86_64-w64-mingw32
cache=/var/cache/tabulon-windows
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
qt_prefix=${TABULON_WIN_QT:-$cache/qt-$qt_version}
build=${TABULON_WIN_BUILD:-$root/build-windows}
logs=$build/wine-logs
mkdir -p "$logs"

wine=/usr/lib/wine/wine64
# A virtual display of our own, on a free number.
display=
for n in $(seq 90 120); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=:$n; break; fi
done
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$logs/xvfb.log" 2>&1 &
xvfb=$!
stop() {
  "${wine%64}server64" -k 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap stop EXIT
export DISPLAY=$display
sleep 1

# One Wine prefix, made once; no Mono or Gecko installers.
export WINEPREFIX=${TABULON_WIN_PREFIX:-$cache/wine} WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# A Wine server left from a run without this display would keep its windows
# off it: it is stopped first.
"${wine%64}server64" -k 2>/dev/null || true
[ -d "$WINEPREFIX/drive_c" ] || "$wine" wineboot -i
# The test programs find Qt's and the compiler's libraries on Wine's path.
runtime=$(dirname "$($triplet-g++-posix -print-file-name=libstdc++-6.dll)")
export WINEPATH="Z:${qt_prefix//\//\\}\\bin;Z:${runtime//\//\\};Z:\\usr\\$triplet\\lib"

status=0
# The test suites. The window tests run offscreen as on Linux (set by ctest);
# the platform tests use the virtual display (the end-of-session window, the
# keyboard of the Windows platform).
# shellcheck disable=SC2086
ctest --test-dir "$build" --output-on-failure --timeout 600 ${TABULON_WIN_CTEST_ARGS:-} \
  2>&1 | tee "$logs/ctest.log" || status=1

# The real program, first start, in an empty data folder: it must show its
# window and create its files.
if [ -z "${TABULON_WIN_CTEST_ARGS:-}" ]; then
  donnees=$(mktemp -d)
  (cd "$donnees" && timeout 120 "$wine" "$build/Tabulon/tabulon.exe" >"$logs/tabulon.log" 2>&1) &
  programme=$!
  fenetre=
  for _ in $(seq 1 90); do
    fenetre=$(xdotool search --name "Tabulon|Identification|Enseignant" 2>/dev/null | head -1 || true)
    [ -n "$fenetre" ] && break
    sleep 1
  done
  if [ -n "$fenetre" ]; then
    sleep 3
    xwd -root -display "$display" -out "$logs/premier-demarrage.xwd"
    echo "tabulon.exe: window \"$(xdotool getwindowname "$fenetre")\" shown; files made: $(ls "$donnees" | tr '\n' ' ')"
  else
    echo "tabulon.exe: no window within 90 s (log: $logs/tabulon.log)" >&2
    status=1
  fi
  kill "$programme" 2>/dev/null || true
  wait "$programme" 2>/dev/null || true
  rm -rf "$donnees"
fi
exit $status
