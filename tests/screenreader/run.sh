#!/usr/bin/env bash
# A blind pupil takes the whole test, a training step, a few additions and
# perfectionnement questions with Orca, keyboard only, and the run fails
# unless Orca spoke at least 90 % of the test's questions, the verdict's
# percentage, the training's correction, and each training and game question
# once, with "OUI", "NON!" and the perfectionnement's correction.
# Usage: run.sh PROGRAM [WORKDIR]   (WORKDIR kept for reading Orca's log)
set -euo pipefail
ici="$(cd "$(dirname "$0")" && pwd)"
programme="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
travail="${2:-$(mktemp -d)}"
mkdir -p "$travail"
echo "screen reader test: Orca's log in $travail/orca.log"
statut=0
timeout 280 bash "$ici/session.sh" "$travail" /usr/bin/python3 "$ici/pupil_journey.py" play "$programme" "$travail" \
  || statut=$?
/usr/bin/python3 "$ici/pupil_journey.py" check "$travail" || statut=1
exit "$statut"
