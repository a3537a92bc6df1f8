#!/usr/bin/env bash
# Runs a command in a desktop session of its own, as a blind pupil's: an X
# server (Xvfb) with a window manager, a session D-Bus, the accessibility
# bus, and Orca with its debug log, speaking through speech-dispatcher and
# espeak-ng to a null sound device. Everything lives in WORKDIR; Orca's log
# is WORKDIR/orca.log.
# Usage: session.sh WORKDIR COMMAND [ARGUMENTS...]
set -euo pipefail
w="$(mkdir -p "$1" && cd "$1" && pwd)"
shift
mkdir -p "$w/home" "$w/run"
chmod 700 "$w/run"
export HOME="$w/home" TMPDIR="$w/run" XDG_RUNTIME_DIR="$w/run" XDG_CONFIG_HOME="$w/home/.config" XDG_DATA_HOME="$w/home/.local/share"
# Orca's own words in French; the program is French whatever the locale.
export LANG=C.UTF-8 LANGUAGE=fr
printf 'pcm.!default { type null }\n' >"$HOME/.asoundrc"
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<CONF
AudioOutputMethod "alsa"
DefaultModule espeak-ng
DefaultLanguage "fr"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
Timeout 60
CONF

pids=()
cleanup() {
  local sp
  # Orca writes the end of its log as it shuts down: it goes first, and is
  # given the time to finish.
  if [ -n "${orca:-}" ]; then
    kill "$orca" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$orca" 2>/dev/null || break; sleep 0.1; done
  fi
  sp=$(cat "$XDG_RUNTIME_DIR/speech-dispatcher/pid/speech-dispatcher.pid" 2>/dev/null || true)
  [ -n "$sp" ] && kill "$sp" 2>/dev/null || true
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  [ -n "${DBUS_SESSION_BUS_PID:-}" ] && kill "$DBUS_SESSION_BUS_PID" 2>/dev/null || true
}
trap cleanup EXIT
trap 'exit 143' TERM INT

# A display of its own: the first number from 100 that no server holds and
# none left behind. A socket left by a server that was killed, without its
# lock, lets a new server take the number but not its socket's path, and the
# window manager then cannot connect: the pupil's window never gets the focus.
n=100
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1366x768x24 -nolisten tcp >"$w/xvfb.log" 2>&1 &
pids+=($!)
# A loaded machine can take seconds to bring the server up.
for _ in $(seq 300); do
  xdpyinfo -display ":$n" >/dev/null 2>&1 && break
  sleep 0.1
done
xdpyinfo -display ":$n" >/dev/null 2>&1 || { echo "session: the X server :$n never answered" >&2; exit 1; }
echo "$n" >"$w/display"
export DISPLAY=":$n"
eval "$(dbus-launch --sh-syntax)"
# Without a window manager nothing gives the focus back to the pupil's
# window when a box closes, and every key after it is lost: the manager must
# be seen running (its check window on the root) before anything starts.
wm_en_place() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
for essai in 1 2 3; do
  openbox --sm-disable >>"$w/wm.log" 2>&1 &
  wm=$!
  for _ in $(seq 100); do
    wm_en_place && break
    kill -0 "$wm" 2>/dev/null || break
    sleep 0.1
  done
  wm_en_place && break
  echo "session: the window manager did not start (try $essai)" >>"$w/wm.log"
  kill "$wm" 2>/dev/null || true
  sleep 1
done
wm_en_place || { echo "session: no window manager on :$n (see $w/wm.log)" >&2; exit 1; }
pids+=($wm)
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$w/atspi.log" 2>&1 &
pids+=($!)
sleep 1
# Qt programs join the accessibility bus without a desktop telling them to.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
/usr/bin/python3 "$(dirname "$0")/orca_live_log.py" --replace --debug-file="$w/orca.log" >"$w/orca.out" 2>&1 &
orca=$!
pids+=($orca)
for _ in $(seq 100); do
  grep -q "SPEECH OUTPUT" "$w/orca.log" 2>/dev/null && break
  sleep 0.2
done
"$@"
