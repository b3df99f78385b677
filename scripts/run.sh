#!/usr/bin/env bash
# Fresh machine to a running program: installs what is missing, builds, lays out
# a working folder whose control file points to a control folder, and starts
# Kavrel in it. The data lives in $KAVREL_HOME (default: ~/Kavrel).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
scripts/setup.sh
scripts/build.sh
home=${KAVREL_HOME:-$HOME/Kavrel}
mkdir -p "$home/Trabajo" "$home/Control"
if [ ! -f "$home/Trabajo/KvlCon.dll" ]; then
  printf '[CONTROL]\r\nRUTA=%s/Control/\r\n' "$home" > "$home/Trabajo/KvlCon.dll"
fi
# The installation's texts of the reports and the previewer, in Spanish.
[ -f "$home/Trabajo/Prevesp.ini" ] || cp install/Prevesp.ini "$home/Trabajo/Prevesp.ini"
cd "$home/Trabajo"
exec "$root/${KAVREL_BUILD:-build}/bin/Kavrel"
