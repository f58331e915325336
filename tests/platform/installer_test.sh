#!/usr/bin/env bash
# The Windows installer under Wine, silently, in a prefix of its own: it
# installs per user with a Start-menu shortcut, the installed game starts
# (first launch answered) and writes its settings in its own folder, saved
# games are offered to it, and the uninstaller removes the program and keeps
# the player's files: silently, and when its questions are answered with
# Enter (their default, No).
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
"$wine_run" reg query 'HKCU\Software\Classes\.sav\OpenWithProgids' | grep -q Kalventis.SavedGame ||
  fail ".sav files are not offered to the game"
"$wine_run" reg query 'HKCU\Software\Classes\Kalventis.SavedGame\shell\open\command' | grep -q 'kalventis.exe" "%1"' ||
  fail "the saved games' open command is not the game's"
"$wine_run" reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kalventis' >"$WINEPREFIX/uninstall-entry.txt"
for value in DisplayVersion Publisher EstimatedSize DisplayIcon; do
  grep -q "$value" "$WINEPREFIX/uninstall-entry.txt" || fail "the uninstall entry has no $value"
done
echo "installed into ${installed#"$WINEPREFIX"/}, with its Start-menu shortcut, uninstall entry and .sav offer"

# The installed game, started from elsewhere, keeps its files in its folder.
(cd "$WINEPREFIX" && "$wine_run" "$answer" "\"$(winepath -w "$installed/kalventis.exe")\"" Language SPACE Welcome NO class:KALVENTIS ESCAPE) ||
  fail "the installed game was not answered, or ended with an error"
[ -s "$installed/config/settings.cfg" ] || fail "the installed game wrote no settings beside itself"
echo "the installed game started, ended with code 0 and wrote its settings"

# Uninstalling in place (_?=) waits for the end; silently, the player's
# files stay.
installed_windows=$(winepath -w "$installed")
"$wine_run" "$installed/uninstall.exe" /S "_?=$installed_windows" ||
  fail "the silent uninstall failed"
for f in kalventis.exe texts tutorial; do
  [ ! -e "$installed/$f" ] || fail "the uninstall left $f"
done
[ ! -e "$shortcut" ] || fail "the uninstall left the Start-menu shortcut"
[ -s "$installed/config/settings.cfg" ] || fail "the silent uninstall removed the player's settings"
echo "uninstalled: the program and its shortcut gone, the player's settings kept"

# Once more, with a game the player saved beside the program, uninstalled
# by keys: Enter on the confirmation page, Enter on both questions.
"$wine_run" "$setup" /S || fail "the second silent install failed"
printf 'a game of mine\n' >"$installed/mein Spiel.sav"
title="Kalventis 1.15 Uninstall"
"$wine_run" "$answer" "\"$installed_windows\\uninstall.exe\" _?=$installed_windows" \
  "$title" RETURN "box:$title" RETURN "box:$title" RETURN || fail "the uninstall by keys was not answered"
[ ! -e "$installed/kalventis.exe" ] || fail "the uninstall by keys left the program"
[ -s "$installed/mein Spiel.sav" ] || fail "Enter on the uninstaller's questions removed the player's saved game"
[ -s "$installed/config/settings.cfg" ] || fail "Enter on the uninstaller's questions removed the player's settings"
if "$wine_run" reg query 'HKCU\Software\Classes\Kalventis.SavedGame' >/dev/null 2>&1; then
  fail "the uninstall left the saved games' file type"
fi
echo "uninstalled by keys: the program and its file type gone, the saved game and settings kept"
