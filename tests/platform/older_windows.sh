#!/usr/bin/env bash
# Windows 10 1903 is the oldest the game runs on, and it checks at start
# what it needs of it (the UTF-8 code page, the DPI functions), so that an
# older system gets a box saying so. To get that far it must start at all:
# no function that takes a DPI is imported directly. And the check is of
# what is there, not of the version claimed: a copy that Wine tells it is
# Windows 7, with all it needs, plays as usual.
# Usage: older_windows.sh <wine-run.sh> <game folder> <answer_windows.exe> <scratch> <objdump>
set -euo pipefail
wine_run=$1 game=$2 answer=$3 scratch=$4 objdump=$5
if [ -z "${DISPLAY:-}" ]; then
  export KALVENTIS_WINEPREFIX_SUFFIX=-older
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" "$@"
fi
fail() { echo "older_windows: $*" >&2; exit 1; }

imports=$("$objdump" -p "$game/kalventis.exe" | sed -n '/^\tDLL Name:/,$p')
grep -q 'GetMessageW' <<<"$imports" || fail "no import table read from kalventis.exe"
if grep -iE '^\s+[0-9a-f]+\s+[0-9]+\s+\S*Dpi' <<<"$imports"; then
  fail "kalventis.exe imports the functions above directly"
fi
echo "no DPI function imported directly"

rm -rf "$scratch"
cp -r "$game" "$scratch"
rm -rf "$scratch/config" "$scratch"/*.sav
mkdir "$scratch/config"
mv "$scratch/kalventis.exe" "$scratch/kalventis_win7.exe"
"$wine_run" reg add 'HKCU\Software\Wine\AppDefaults\kalventis_win7.exe' /v Version /d win7 /f >/dev/null
code=0
(cd "$scratch" && exec "$wine_run" "$answer" kalventis_win7.exe Language SPACE Welcome NO class:KALVENTIS ESCAPE) || code=$?
[ "$code" -eq 0 ] || fail "told it is Windows 7, the game ended with code $code"
[ -s "$scratch/config/settings.cfg" ] || fail "told it is Windows 7, the game wrote no settings"
echo "told it is Windows 7, with what it needs: started, played, ended with code 0"
