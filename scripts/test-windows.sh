#!/usr/bin/env bash
# Runs the Windows build's tests under Debian's Wine on a virtual X display:
# the core, platform and window test programs through ctest (Wine as the
# cross-compiling emulator), then the real program's first start, the MSI,
# and the save campaign with a Windows and a Linux workstation on one share.
# Builds first (scripts/build-windows.sh; its caches make a second run short).
#
# TABULON_WIN_SKIP_BUILD=1  use the build as it is
# TABULON_WIN_CTEST_ARGS    more arguments for ctest (-R, -E ...)
# TABULON_WIN_DEBUG         Wine's debug channels (default -all)
# TABULON_WIN_PARTS         the parts to run, among "ctest programme msi campagne"
#                           (default: all four)
# TABULON_WIN_PREFIX        the Wine prefix (default /var/cache/tabulon-windows/wine);
#                           its Wine server is stopped at the start and the end
# The campaign ("campagne"): the Windows build of bench/save_campaign under
# Wine records as workstation A, the Linux one as workstation B, both in one
# local folder, or each through its own mount of a school share of its own
# (scripts/school-share.sh) when asked for (see the campaign's part below for
# why not by default). It builds the two save_campaign programs it needs
# (build-windows-bench and build, beside the others).
# TABULON_WIN_CAMPAIGN_ROUNDS  kills, race rounds and renames (default 30 each)
# TABULON_WIN_CAMPAIGN_PLACES  where, among "local partage" (default local)
# TABULON_WIN_CAMPAIGN_ADDRESS the share's loopback address (default: the
#                              first of 127.0.0.20-60 where nothing listens
#                              on port 445)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
parts=" ${TABULON_WIN_PARTS:-ctest programme msi campagne} "
partie() { [[ "$parts" == *" $1 "* ]]; }
# Only the campaign needs nothing of the program's Windows build.
if [ "${TABULON_WIN_SKIP_BUILD:-0}" != 1 ] && { partie ctest || partie programme || partie msi; }; then
  bash "$root/scripts/build-windows.sh"
fi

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
partage_racine=
stop() {
  # The campaign's share only, by its own folder and address.
  if [ -n "$partage_racine" ]; then
    TABULON_SHARE_ROOT=$partage_racine TABULON_SHARE_ADDRESS=$partage_adresse \
      bash "$root/scripts/school-share.sh" stop >/dev/null 2>&1 || true
    rm -rf "$partage_racine"
  fi
  [ -z "${WINEPREFIX:-}" ] || rm -f "$WINEPREFIX/dosdevices/s:"
  "${wine%64}server64" -k 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap stop EXIT
export DISPLAY=$display
sleep 1

# One Wine prefix, made once; no Mono or Gecko installers.
export WINEPREFIX=${TABULON_WIN_PREFIX:-$cache/wine} WINEARCH=win64 WINEDEBUG=${TABULON_WIN_DEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
# A Wine server left from a run without this display would keep its windows
# off it: it is stopped first.
"${wine%64}server64" -k 2>/dev/null || true
[ -d "$WINEPREFIX/drive_c" ] || "$wine" wineboot -i
# The test programs find Qt's and the compiler's libraries on Wine's path.
runtime=$(dirname "$($triplet-g++-posix -print-file-name=libstdc++-6.dll)")
export WINEPATH="Z:${qt_prefix//\//\\}\\bin;Z:${runtime//\//\\};Z:\\usr\\$triplet\\lib"

status=0
echoue() { echo "FAILED: $*" >&2; status=1; }
# A picture of the whole virtual screen, to be looked at.
capture() { import -display "$display" -window root "$1" 2>/dev/null && echo "screenshot: $1"; }

# The test suites. The window tests run offscreen as on Linux (set by ctest);
# the platform tests use the virtual display (the end-of-session window, the
# keyboard of the Windows platform).
if partie ctest; then
  # Every test's output goes to the log, so that the cases a test skipped
  # under Wine are listed below with their reason.
  # shellcheck disable=SC2086
  ctest --test-dir "$build" -V --timeout 600 ${TABULON_WIN_CTEST_ARGS:-} >"$logs/ctest.log" 2>&1 || status=1
  grep -E '^[0-9]+/[0-9]+ Test +#|tests passed|tests failed|The following tests|^\s+[0-9]+ - ' "$logs/ctest.log" || true
  echo "Cases skipped under Wine, with their reason:"
  # gtest prints "<file>:<line>: Skipped", the reason, then "[  SKIPPED ] Case".
  python3 - "$logs/ctest.log" <<'PY'
import re, sys
raison, vus = None, set()
for ligne in open(sys.argv[1], errors="replace"):
    ligne = re.sub(r"^\d+: ", "", ligne.rstrip("\n"))
    if ligne.endswith(": Skipped"):
        raison = ""
    elif raison == "":
        raison = ligne.strip()
    m = re.match(r"\[  SKIPPED \] (\S+?)(, where .*)? \(\d+ ms\)$", ligne)
    if m and m.group(1) not in vus:
        vus.add(m.group(1))
        print(f"  - {m.group(1)}: {raison or '?'}")
        raison = None
PY
  cat <<'LISTE'
Cases built for Linux only (not in the Windows build), with their reason:
  - DesktopInstall_test: the desktop installation is Linux's layout; Windows has the MSI (tested below)
  - PlatformServices.RecycleBinIsTheDesktopTrash: the freedesktop Trash folder is Linux's; Windows uses the shell's recycle bin
  - SingleInstance.UnreadableLeftoverLockIsTakenOver: a lock file is Linux's guard; the Windows mutex leaves nothing on disk
  - SessionEnd_test, signal cases: POSIX signals; the Windows cases (the session's end messages) run instead
  - SaveCampaign.AWorkstationStoppedPastTheTakeOverOverwritesNothing: SIGSTOP and SIGCONT have no Windows equivalent
  - SharedFileLock_test, owner swapped for a folder: renameat2 is a Linux system call
  - PupilFiles_test, class links read back by lnkinfo: a Linux program
  - SessionFixture.ASessionTheServerCannotTakeWaitsOnTheWorkstation, share made read-only: on Windows a share is
    read-only by the server's rights; the read-only attribute a test can set does not stop a save (and Wine runs as root)
LISTE
fi

# The real program, first start, in an empty data folder (home mode): it
# must show the identification; then a new pupil registers and starts a test
# with the keyboard alone, as a pupil does, and types a few answers. The
# screenshots in the log folder are to be looked at.
fenetres() { xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' '|' || true; }
attend_fenetre() {  # title (extended regex), seconds
  local f _
  for _ in $(seq 1 "$2"); do
    f=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$f" ] && { echo "$f"; return 0; }
    sleep 1
  done
  return 1
}
if partie programme && [ -z "${TABULON_WIN_CTEST_ARGS:-}" ]; then
  donnees=$(mktemp -d)
  (cd "$donnees" && exec timeout 900 "$wine" "$build/Tabulon/tabulon.exe" >"$logs/tabulon.log" 2>&1) &
  programme=$!
  if fenetre=$(attend_fenetre '^Identification$' 90); then
    sleep 3
    capture "$logs/premier-demarrage.png"
    echo "tabulon.exe: \"Identification\" shown; files made: $(ls "$donnees" | tr '\n' ' ')"
    xdotool windowfocus --sync "$fenetre" 2>/dev/null || true
    xdotool type --delay 80 Martin; xdotool key Return; sleep 1
    xdotool type --delay 80 Lea; xdotool key Return; sleep 3
    capture "$logs/parcours-1-inscription.png"
    # The boxes a new pupil meets are answered with Return until the main
    # window stands alone, its TEST button focused.
    for k in 1 2 3 4 5 6; do
      titres=$(fenetres)
      echo "tabulon.exe: windows after registration ($k): $titres"
      [[ "$titres" == *"Tabulon version"* && "$titres" != *"Identification"* ]] && break
      xdotool key Return; sleep 2
    done
    capture "$logs/parcours-2-menu.png"
    [ -f "$donnees/Eleves/Martin_Lea.txt" ] || ls -R "$donnees" > "$logs/parcours-fichiers.txt"
    # TEST, then the first test's box (OK) and "PRÊT?" (OUI), then the countdown.
    xdotool key Return; sleep 2; capture "$logs/parcours-3-premier-test.png"
    xdotool key Return; sleep 2; capture "$logs/parcours-4-pret.png"
    xdotool key Return
    if attend_fenetre 'test complet' 30 >/dev/null; then
      sleep 6
      capture "$logs/parcours-5-question.png"
      # The whole test, answered "0" on the digit row: each key either ends
      # an answer of one digit or begins one of two, and every answer is
      # wrong, so every product comes back at the second chance. The
      # second pass asks the same products, so it takes as many keys as the
      # first, and 40 more: on a loaded machine a key typed while an answer
      # is being corrected (300 ms) is lost, and a question left without
      # its digits would run to its time limit; past the verdict a digit
      # does nothing (the focus is on a button). A time-limit box is closed
      # as the pupil would.
      touches=0; premier_passage=0; reste=0; calme=0
      debut_test=$(date +%s)
      while [ $(( $(date +%s) - debut_test )) -lt 600 ]; do
        titres=$(fenetres)
        if [[ "$titres" == *"CHANCE"* ]]; then
          premier_passage=$touches; reste=$((touches + 40))
          capture "$logs/parcours-6-deuxieme-chance.png"
          xdotool key Return; sleep 2; continue
        fi
        if [[ "$titres" == *"passement du temps"* ]]; then xdotool key Return; sleep 2; continue; fi
        if [ "$premier_passage" = 0 ] || [ "$reste" -gt 0 ]; then
          xdotool key 0; touches=$((touches + 1)); [ "$premier_passage" = 0 ] || reste=$((reste - 1))
          sleep 0.6
        else
          # Every key of the second pass typed: the verdict, or a question
          # still running to its time limit (30 s).
          calme=$((calme + 1)); [ "$calme" -ge 40 ] && break
          sleep 1
        fi
      done
      echo "tabulon.exe: whole test typed: $touches keys, $premier_passage in the first pass, $(( $(date +%s) - debut_test )) s"
      capture "$logs/parcours-7-verdict.png"
      # The test window closed, then the program, as the pupil closes them:
      # the session is recorded as the program ends.
      xdotool key alt+F4; sleep 3
      capture "$logs/parcours-8-menu-apres-test.png"
      xdotool key alt+F4
      for _ in $(seq 1 60); do kill -0 "$programme" 2>/dev/null || break; sleep 1; done
      if kill -0 "$programme" 2>/dev/null; then
        capture "$logs/parcours-sans-fin.png"
        echoue "tabulon.exe: still running 60 s after the main window's close (windows: $(fenetres))"
      fi
      fiche=$donnees/Eleves/Martin_Lea.txt
      ligne=$(iconv -f WINDOWS-1252 -t UTF-8 "$fiche" 2>/dev/null | tr -d '\r' | grep -a $'^\tTEST de' | tail -1 || true)
      reponses=$({ grep -o 'P[0-9]\{11\}' <<<"$ligne" || true; } | wc -l)
      if [ -n "$ligne" ] && [ "$reponses" -ge 64 ]; then
        echo "tabulon.exe: the test is recorded in Eleves\\Martin_Lea.txt: $reponses answers (${ligne:1:26})"
      else
        echoue "tabulon.exe: no whole test recorded in Eleves\\Martin_Lea.txt ($(head -c 300 "$fiche" 2>/dev/null | tr -d '\r'))"
      fi
    else
      capture "$logs/parcours-sans-test.png"
      echoue "tabulon.exe: no test window (windows: $(fenetres))"
    fi
  else
    echoue "tabulon.exe: no \"Identification\" within 90 s (windows: $(fenetres); log: $logs/tabulon.log)"
  fi
  "$wine" taskkill /f /im tabulon.exe >/dev/null 2>&1 || true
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
  # Another build of the same version, installed first: every build has a
  # product code of its own, and the one installed next must replace it.
  autre=$logs/tabulon-autre-construction.msi
  cp "$msi" "$autre"
  msibuild "$autre" -q "UPDATE Property SET Value = '{$(python3 -c 'import uuid; print(str(uuid.uuid4()).upper())')}' WHERE Property = 'ProductCode'"
  msibuild "$autre" -s Tabulon Tabulon 'x64;1036' "{$(python3 -c 'import uuid; print(str(uuid.uuid4()).upper())')}"
  "$wine" msiexec /i "Z:${autre//\//\\}" /qn || echoue "MSI: the other build did not install"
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
  entrees=$("$wine" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null \
             | tr -d '\r' | grep -c 'DisplayName *REG_SZ *Tabulon$' || true)
  if [ "$entrees" = 1 ]; then echo "MSI: one uninstall entry (the other build of the same version was replaced)"
  else echoue "MSI: $entrees uninstall entries for Tabulon, 1 expected"; fi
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
  rm -f "$WINEPREFIX/dosdevices/s:" "$autre"
  rm -rf "$partage"
fi

# The save campaign with a Windows workstation (A: the Windows build under
# Wine) and a Linux one (B): kills and the race with both, the renames with
# the Windows recorder against the teacher's renames from the other side
# (the renames campaign records on workstation B only). The harness, which
# plays the teacher and counts, is the Linux build. On the share, Wine's
# MoveFileEx through the smbnetfs mount deletes the file it replaces, then
# fails (error 33): every save of workstation A ends as a network client's
# refused replace (the copy left as the file's whole version, the session
# kept on A), which no real Windows client does on every save. The likely
# cause (not traced inside Wine): Wine renames a file through a handle it
# holds open, and the share refuses to rename an open file to the FUSE SMB
# client (a Linux program's rename of an open file on the mount fails the
# same way, EBUSY). The share needs a Windows SMB client, which this machine
# cannot run, so it is tried only when asked for ("local partage").
if partie campagne; then
  tours=${TABULON_WIN_CAMPAIGN_ROUNDS:-30}
  bench_win=$root/build-windows-bench
  bench_linux=$root/build
  if [ "${TABULON_WIN_SKIP_BUILD:-0}" != 1 ] || [ ! -f "$bench_win/save_campaign.exe" ] \
       || [ ! -x "$bench_linux/save_campaign" ]; then
    export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root} CCACHE_NOHASHDIR=1
    [ -f "$bench_win/CMakeCache.txt" ] || cmake -S "$root" -B "$bench_win" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      "-DCMAKE_FIND_ROOT_PATH=$qt_prefix" \
      -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
      -DTABULON_BENCH=ON -DTABULON_TESTS=OFF >/dev/null
    nice -n 10 cmake --build "$bench_win" -j "${TABULON_WIN_JOBS:-2}" --target save_campaign >/dev/null
    [ -f "$bench_linux/CMakeCache.txt" ] || cmake -S "$root" -B "$bench_linux" -G Ninja \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    nice -n 10 cmake --build "$bench_linux" -j "${TABULON_WIN_JOBS:-2}" --target save_campaign >/dev/null
  fi
  windows="$wine $bench_win/save_campaign.exe"
  # $1: where; the rest: folder A [folder B].
  campagne() {
    local ou=$1 debut code=0
    shift
    debut=$(date +%s)
    echo "Campaign ($ou): kills and race, A Windows, B Linux; $tours rounds each"
    TABULON_CAMPAIGN_WINDOWS_A=$windows nice -n 10 "$bench_linux/save_campaign" "$tours" "$tours" 0 "$@" \
      2>>"$logs/campagne-$ou.log" || code=1
    echo "Campaign ($ou): renames, recorded by the Windows workstation; $tours renames"
    TABULON_CAMPAIGN_WINDOWS_B=$windows nice -n 10 "$bench_linux/save_campaign" 0 0 "$tours" "$@" \
      2>>"$logs/campagne-$ou.log" || code=1
    echo "Campaign ($ou): $(( $(date +%s) - debut )) s"
    [ "$code" = 0 ] || echoue "campaign ($ou): a session was lost, doubled or cut, or something was left (above)"
  }
  places=" ${TABULON_WIN_CAMPAIGN_PLACES:-local} "
  if [[ "$places" == *" partage "* ]]; then
    partage_adresse=${TABULON_WIN_CAMPAIGN_ADDRESS:-}
    if [ -z "$partage_adresse" ]; then
      for n in $(seq 20 60); do
        ss -ltnH src "127.0.0.$n:445" 2>/dev/null | grep -q . || { partage_adresse=127.0.0.$n; break; }
      done
    fi
    partage_racine=$(mktemp -d /tmp/tabulon-campagne.XXXXXX)
    mapfile -t montages < <(TABULON_SHARE_ROOT=$partage_racine TABULON_SHARE_ADDRESS=$partage_adresse \
                              bash "$root/scripts/school-share.sh" start)
    if [ "${#montages[@]}" = 2 ]; then
      echo "Campaign share: ${montages[*]} (on $partage_adresse)"
      campagne partage "${montages[0]}" "${montages[1]}"
    else
      echoue "campaign: the share did not start (${montages[*]:-nothing printed})"
    fi
  fi
  if [[ "$places" == *" local "* ]]; then
    local_dossier=$(mktemp -d)
    campagne local "$local_dossier"
    rm -rf "$local_dossier"
  fi
fi
exit $status
