#!/usr/bin/env bash
# A school's file server that stops answering: while a workstation saves a
# session every 300 ms on the share of scripts/school-share.sh, every smbd of
# that share is stopped (SIGSTOP) for 15 s, then goes on. Each run checks
# that every session reported as saved or kept is in the pupil's file on the
# server or kept on the workstation exactly once once the server answers
# again, and that no save waited past 10 s.
#   bash scripts/hung-server-campaign.sh SAVE_CAMPAIGN [RUNS] [SAVES]
# The share's folder and address come from TABULON_SHARE_ROOT and
# TABULON_SHARE_ADDRESS, as for scripts/school-share.sh (started first).
set -euo pipefail
programme=$1
runs=${2:-6}
saves=${3:-40}
root=${TABULON_SHARE_ROOT:-/tmp/tabulon-share}
address=${TABULON_SHARE_ADDRESS:-127.0.0.1}
mount_a="$root/poste-a/$address/tabulon"
conf="$root/server/smb.conf"
[ -d "$mount_a" ] || { echo "hung-server: no share at $mount_a (scripts/school-share.sh first)" >&2; exit 1; }
statut=0
for run in $(seq 1 "$runs"); do
  dossier="$mount_a/panne-$$-$run"
  local_dir=$(mktemp -d)
  sortie=$(mktemp)
  mkdir -p "$dossier/Eleves"
  "$programme" --enregistreur "$dossier" POSTE-A $((run * 1000)) "$saves" 300 "$local_dir" >"$sortie" 2>/dev/null &
  recorder=$!
  sleep 3
  pkill -STOP -f -- "--configfile=$conf"
  sleep 15
  pkill -CONT -f -- "--configfile=$conf"
  wait "$recorder" || { echo "run $run: the recorder failed" >&2; statut=1; }
  fichier="$dossier/Eleves/Dupont_Jean.txt"
  garde="$local_dir/Eleves/Dupont_Jean.txt"
  signalees=0 gardees=0 perdues=0 doublees=0 plus_longue=0
  while read -r mot n ms marque; do
    [ "$mot" = OK ] || continue
    signalees=$((signalees + 1))
    [ "${marque:-}" = L ] && gardees=$((gardees + 1))
    [ "$ms" -gt "$plus_longue" ] && plus_longue=$ms
    fois=$(cat "$fichier" "$garde" 2>/dev/null | grep -c -- " POSTE-A-$n"$'\r'"\?\$" || true)
    [ "$fois" -eq 0 ] && perdues=$((perdues + 1))
    [ "$fois" -gt 1 ] && doublees=$((doublees + 1))
  done <"$sortie"
  encore=$( [ -f "$garde" ] && echo "yes" || echo "no")
  echo "run $run: sessions reported $signalees, lost $perdues, doubled $doublees, kept on the workstation $gardees, still kept at the end $encore, longest save $plus_longue ms"
  if [ "$perdues" -gt 0 ] || [ "$doublees" -gt 0 ] || [ "$plus_longue" -gt 10000 ] || [ "$signalees" -ne "$saves" ]; then
    statut=1
  fi
  rm -rf "$dossier" "$local_dir" "$sortie"
done
exit "$statut"
