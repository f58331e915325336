#!/usr/bin/env bash
# The Windows installer under Wine, silently, in a prefix of its own: it
# installs per user with a Start-menu shortcut, the installed game starts
# (first launch answered) and writes its settings in its own folder, and the
# uninstaller removes the program and keeps the player's files.
# Usage: installer_test.sh <wine-run.sh> <setup.exe> <answer_windows.exe> <prefix>
set -euo pipefail
wine_run=$1 setup=$2 answer=$3
export WINEPREFIX=$4
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" "$@"
fi
fail() { echo "installer_test: $*" >&2; exit 1; }

rm -rf "$WINEPREFIX" "$WINEPREFIX.lock"
# The install is the first program of a freshly booted prefix; it has been
# seen to fail once while the prefix was still settling, and at once on the
# next try. Such a failure is told, and the install tried once more after
# Wine's own processes have ended.
status=0
"$wine_run" "$setup" /S || status=$?
if [ "$status" -ne 0 ]; then
  echo "installer_test: the first silent install ended with code $status; once more" >&2
  timeout 60 wineserver -w 2>/dev/null || true
  "$wine_run" "$setup" /S || fail "the silent install failed twice (code $?)"
fi
installed=$(find "$WINEPREFIX/drive_c/users" -path '*/AppData/Local/Programs/Kalventis' -type d | head -1)
[ -n "$installed" ] || fail "nothing was installed in the user's programs folder"
for f in kalventis.exe uninstall.exe texts/strings_Russian.txt tutorial/settings.cfg; do
  [ -f "$installed/$f" ] || fail "the install has no $f"
done
[ -d "$installed/config" ] || fail "the install has no config folder"
shortcut=$(find "$WINEPREFIX/drive_c/users" -path '*Start Menu/Programs/Kalventis/Kalventis.lnk' | head -1)
[ -n "$shortcut" ] || fail "no Start-menu shortcut"
echo "installed into ${installed#"$WINEPREFIX"/}, with its Start-menu shortcut"

# The installed game, started from elsewhere, keeps its files in its folder.
(cd "$WINEPREFIX" && "$wine_run" "$answer" "$(winepath -w "$installed/kalventis.exe")" Language SPACE Welcome NO class:KALVENTIS ESCAPE) ||
  fail "the installed game was not answered, or ended with an error"
[ -s "$installed/config/settings.cfg" ] || fail "the installed game wrote no settings beside itself"
echo "the installed game started, ended with code 0 and wrote its settings"

# Uninstalling in place (_?=) waits for the end; silently, the player's
# files stay.
user_dir=$(basename "$(dirname "$(dirname "$(dirname "$(dirname "$installed")")")")")
"$wine_run" "$installed/uninstall.exe" /S "_?=C:\\users\\$user_dir\\AppData\\Local\\Programs\\Kalventis" ||
  fail "the silent uninstall failed"
for f in kalventis.exe texts tutorial; do
  [ ! -e "$installed/$f" ] || fail "the uninstall left $f"
done
[ ! -e "$shortcut" ] || fail "the uninstall left the Start-menu shortcut"
[ -s "$installed/config/settings.cfg" ] || fail "the silent uninstall removed the player's settings"
echo "uninstalled: the program and its shortcut gone, the player's settings kept"
