#!/usr/bin/env bash
# Runs the Windows build's tests under Debian's Wine on a virtual X display:
# the core, platform and window test programs through ctest (Wine as the
# cross-compiling emulator), then the real program's first start. Builds
# first (scripts/build-windows.sh; its caches make a second run short).
#
# TABULON_WIN_SKIP_BUILD=1  use the build as it is
# TABULON_WIN_CTEST_ARGS    more arguments for ctest (-R, -E ...)
# TABULON_WIN_PARTS         the parts to run, among "ctest programme msi"
#                           (default: all three)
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
  [ -z "${WINEPREFIX:-}" ] || rm -f "$WINEPREFIX/dosdevices/s:"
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

parts=" ${TABULON_WIN_PARTS:-ctest programme msi} "
partie() { [[ "$parts" == *" $1 "* ]]; }
status=0
echoue() { echo "FAILED: $*" >&2; status=1; }
# A picture of the whole virtual screen, to be looked at.
capture() { import -display "$display" -window root "$1" 2>/dev/null && echo "screenshot: $1"; }

# The test suites. The window tests run offscreen as on Linux (set by ctest);
# the platform tests use the virtual display (the end-of-session window, the
# keyboard of the Windows platform).
if partie ctest; then
  # shellcheck disable=SC2086
  ctest --test-dir "$build" --output-on-failure --timeout 600 ${TABULON_WIN_CTEST_ARGS:-} \
    2>&1 | tee "$logs/ctest.log" || status=1
fi

# The real program, first start, in an empty data folder: it must show its
# window and create its files.
if partie programme && [ -z "${TABULON_WIN_CTEST_ARGS:-}" ]; then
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
    capture "$logs/premier-demarrage.png"
    echo "tabulon.exe: window \"$(xdotool getwindowname "$fenetre")\" shown; files made: $(ls "$donnees" | tr '\n' ' ')"
  else
    echo "tabulon.exe: no window within 90 s (log: $logs/tabulon.log)" >&2
    status=1
  fi
  kill "$programme" 2>/dev/null || true
  wait "$programme" 2>/dev/null || true
  rm -rf "$donnees"
fi

# The MSI as a school deploys it: silent installation on a workstation with
# the school's shared folder (a mapped drive S: here, given with a final
# backslash), the installed program started as the Start menu starts it, then
# uninstallation, which leaves the workstation's data.
if partie msi; then
  msi=$(ls -t "$root"/dist/tabulon-*-x64.msi 2>/dev/null | head -1 || true)
  [ -n "$msi" ] || echoue "no MSI in dist/ (scripts/build-windows.sh makes it)"
fi
if partie msi && [ -n "${msi:-}" ]; then
  c=$WINEPREFIX/drive_c
  installe="$c/Program Files/Tabulon"
  donnees_poste=$c/ProgramData/Tabulon
  partage=$(mktemp -d)
  msi_w="Z:${msi//\//\\}"
  # A fresh workstation: no earlier installation, no data folder.
  "$wine" msiexec /x "$msi_w" /qn >/dev/null 2>&1 || true
  rm -rf "$donnees_poste"
  ln -sfn "$partage" "$WINEPREFIX/dosdevices/s:"
  debut=$(date +%s)
  if "$wine" msiexec /i "$msi_w" /qn /l*v "Z:${logs//\//\\}\\msi-installation.log" 'DOSSIER_PARTAGE=S:\tabulon\'; then
    echo "MSI: silent installation in $(( $(date +%s) - debut )) s"
  else
    echoue "MSI: msiexec /i /qn failed (log: $logs/msi-installation.log)"
  fi
  journal=$(tr -d '\r' < "$logs/msi-installation.log" 2>/dev/null || true)
  [ -f "$installe/tabulon.exe" ] && [ -f "$installe/platforms/qwindows.dll" ] \
    || echoue "MSI: the program is not under Program Files\\Tabulon"
  # Wine takes the user's Start menu for a per-machine installation; the
  # installer's log names the folder it used.
  menu=$(sed -n 's/^Property(S): ProgramMenuFolder = \(.*\)$/\1/p' <<<"$journal" | tail -1)
  menu_unix=$("$wine" winepath -u "$menu" 2>/dev/null | tr -d '\r' || true)
  if [ -f "${menu_unix%/}/Tabulon.lnk" ]; then echo "MSI: Start menu entry ${menu}Tabulon.lnk"
  else echoue "MSI: no Tabulon.lnk in the Start menu ($menu)"; fi
  if "$wine" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null \
       | tr -d '\r' | grep -q 'DisplayName *REG_SZ *Tabulon$'; then echo "MSI: uninstall entry present"
  else echoue "MSI: no uninstall entry"; fi
  ini=$(iconv -f WINDOWS-1252 -t UTF-8 "$donnees_poste/Tabulon.ini" 2>/dev/null | tr -d '\r' || true)
  if grep -qx 'Mode=Ecole' <<<"$ini" && grep -qxF 'Chemin serveur=S:\tabulon' <<<"$ini" \
       && grep -qx 'Dossier élèves monoposte=Eleves' <<<"$ini"; then
    echo "MSI: ProgramData\\Tabulon\\Tabulon.ini in school mode on S:\\tabulon"
  else
    echoue "MSI: the workstation's configuration does not name the shared folder: $(head -c 300 <<<"$ini")"
  fi

  # The school's folder on the share, set up for this school year as a
  # teacher leaves it: the workstation takes its configuration from there.
  annee=$(date +%Y); [ "$(date +%-m)" -ge 9 ] || annee=$((annee - 1))
  mkdir -p "$partage/tabulon/Tabulon"
  sed 's/^\[Etablissement\]\r$/&\nNiveaux et classes '"$annee-$((annee + 1))"'=CM1<CM1a>CM2<CM2a,CM2b>\r/' \
    "$donnees_poste/Tabulon.ini" > "$partage/tabulon/Tabulon/Tabulon.ini" 2>/dev/null || true
  (cd "$installe" && exec timeout 180 "$wine" "C:\\Program Files\\Tabulon\\tabulon.exe" \
     >"$logs/tabulon-installe.log" 2>&1) &
  programme=$!
  fenetre=
  for _ in $(seq 1 120); do
    fenetre=$(xdotool search --name '^Identification$' 2>/dev/null | head -1 || true)
    [ -n "$fenetre" ] && break
    sleep 1
  done
  if [ -n "$fenetre" ]; then
    sleep 3
    echo "MSI: the installed program shows \"Identification\""
    capture "$logs/msi-identification.png"
    [ -d "$partage/tabulon/Eleves" ] && echo "MSI: the pupils' folder is on the share: S:\\tabulon\\Eleves" \
      || echoue "MSI: no pupils' folder on the share"
  else
    capture "$logs/msi-sans-identification.png"
    echoue "MSI: no \"Identification\" within 120 s (windows: $(xdotool search --name . getwindowname %@ 2>/dev/null | tr '\n' '|'))"
  fi
  "$wine" taskkill /f /im tabulon.exe >/dev/null 2>&1 || true
  wait "$programme" 2>/dev/null || true

  if "$wine" msiexec /x "$msi_w" /qn /l*v "Z:${logs//\//\\}\\msi-desinstallation.log"; then
    echo "MSI: silent uninstallation"
  else
    echoue "MSI: msiexec /x /qn failed"
  fi
  [ ! -e "$installe" ] || echoue "MSI: Program Files\\Tabulon left: $(ls "$installe" | tr '\n' ' ')"
  [ ! -e "${menu_unix%/}/Tabulon.lnk" ] || echoue "MSI: the Start menu entry is left"
  if "$wine" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null \
       | tr -d '\r' | grep -q 'DisplayName *REG_SZ *Tabulon$'; then echoue "MSI: the uninstall entry is left"; fi
  if [ -f "$donnees_poste/Tabulon.ini" ] && [ -f "$partage/tabulon/Tabulon/Tabulon.ini" ]; then
    echo "MSI: data left after uninstallation: ProgramData\\Tabulon ($(ls "$donnees_poste" | tr '\n' ' ')), the share"
  else
    echoue "MSI: the uninstallation took the workstation's data"
  fi
  rm -f "$WINEPREFIX/dosdevices/s:"
  rm -rf "$partage"
fi
exit $status
