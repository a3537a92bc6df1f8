#!/usr/bin/env bash
# Makes dist/tabulon-<version>-x64.msi from the laid-out program folder of the
# Windows build (scripts/build-windows.sh calls it last): a per-machine
# installation under Program Files with its Start-menu entry and uninstall
# entry, silent with msiexec /qn, the school's shared folder given by the
# DOSSIER_PARTAGE property.
#
#   bash scripts/package-msi.sh [program folder] [icon]
#
# Defaults: $TABULON_WIN_BUILD/Tabulon (build-windows/Tabulon) and its tabulon.ico.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TABULON_WIN_BUILD:-$root/build-windows}
app=$(cd "${1:-$build/Tabulon}" && pwd)
icon=${2:-$app/tabulon.ico}
# The project's one version number, as the Debian package takes it.
version=$(sed -n 's/^project(Tabulon VERSION \([^ )]*\).*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || { echo "package-msi.sh: no version in CMakeLists.txt" >&2; exit 1; }
command -v wixl >/dev/null && command -v msibuild >/dev/null \
  || { echo "package-msi.sh: wixl and msibuild are needed (apt-get install wixl msitools)" >&2; exit 1; }

mkdir -p "$root/dist" "$build/msi"
wxs=$build/msi/tabulon.wxs
msi=$root/dist/tabulon-$version-x64.msi
python3 "$root/scripts/windows/tabulon-wxs.py" "$app" "$version" "$icon" "$wxs"
rm -f "$msi"
wixl --arch x64 -o "$msi" "$wxs"
# The shared folder reaches the part of the installation that runs with the
# system's rights also when the person installing is not an administrator
# (an installation allowed by policy): a secure property. wixl writes the
# list itself for its upgrade properties; the folder's property is added.
secure=$(msiinfo export "$msi" Property | awk -F'\t' '$1 == "SecureCustomProperties" { print $2 }')
msibuild "$msi" -q "UPDATE \`Property\` SET \`Value\` = '${secure:+$secure;}DOSSIER_PARTAGE' WHERE \`Property\` = 'SecureCustomProperties'"
# Every build gets a product code of its own: a build of the same version
# (rebuilt here, with a fix) replaces the installed one instead of standing
# beside it with a second uninstall entry, sharing its files, so that
# uninstalling either left them (the inclusive upper bound that WiX calls
# AllowSameVersionUpgrades; wixl has no switch for it).
# The attributes are part of the table's key, which msibuild cannot update:
# the table is exported, changed and imported whole.
msiinfo export "$msi" Upgrade \
  | awk -F'\t' 'BEGIN { OFS = "\t" } $7 ~ /^WIX_UPGRADE_DETECTED\r?$/ { $5 = 513 } { print }' > "$build/msi/Upgrade.idt"
(cd "$build/msi" && msibuild "$msi" -i Upgrade.idt)
msiinfo export "$msi" Upgrade | grep $'\t513\t.*WIX_UPGRADE_DETECTED' >/dev/null \
  || { echo "package-msi.sh: a build of the same version would not replace the installed one" >&2; exit 1; }
msiinfo export "$msi" Property | grep 'DOSSIER_PARTAGE' >/dev/null \
  || { echo "package-msi.sh: DOSSIER_PARTAGE is not among the secure properties" >&2; exit 1; }
echo "MSI: $msi ($(du -h "$msi" | cut -f1))"
