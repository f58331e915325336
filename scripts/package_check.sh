#!/usr/bin/env bash
# Builds the .deb from a finished build folder, unpacks it into a scratch
# root and checks it as an installed game: the desktop entry and the
# AppStream file validate, and the installed program, started through its
# command link from another folder under a virtual X server, writes the
# player's files into the user's data folder and nothing beside itself.
#   scripts/package_check.sh <build folder>
set -euo pipefail
build=$(realpath "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build"/kalventis_*.deb | head -1)
echo "package: $(basename "$deb")"
dpkg-deb --field "$deb" Depends | grep -q qt6-translations-l10n || { echo "Depends lacks qt6-translations-l10n"; exit 1; }
dpkg-deb --field "$deb" Depends | grep -q libqt6widgets6 || { echo "Depends lacks the toolkit (shlibdeps)"; exit 1; }
# Debian's own checks of a package: no error and no warning may be left.
# (As root it first says it should not run as root: that line is not a finding.)
status=0
findings=$(lintian --fail-on error,warning --tag-display-limit 0 "$deb" 2>&1) || status=$?
printf '%s\n' "$findings" | grep -v 'running with root privileges' || true
[ "$status" -eq 0 ] || { echo "lintian found errors or warnings"; exit 1; }

root=$scratch/root
dpkg-deb -x "$deb" "$root"
app=org.kalventis.Kalventis
desktop-file-validate "$root/usr/share/applications/$app.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app.metainfo.xml"
for size in 16 22 24 32 48 64 128 256; do
  icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/$app.png
  [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || { echo "icon $size is wrong: $icon"; exit 1; }
done
[ ! -e "$root/usr/lib/kalventis/config" ] || { echo "the package must not ship config/"; exit 1; }

# The player's files of a first start with the language chosen: English,
# no first-launch questions.
data=$scratch/home/.local/share
mkdir -p "$data/kalventis/config" "$scratch/elsewhere"
printf '1 1 1 1 1 0 0\n1\n0 4 4 4 4 3 3 2 2 1 \n' > "$data/kalventis/config/settings.cfg"
before=$(cd "$root" && find . | sort)
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/$app.desktop")
command=$root/usr/games/${exec_line%% *}

# On the X server, whatever the caller's QT_QPA_PLATFORM says; a minute at
# most, so a program that never shows its window cannot hold up CI.
(cd "$scratch/elsewhere" && HOME=$scratch/home XDG_RUNTIME_DIR=$scratch QT_QPA_PLATFORM=xcb \
  timeout 60 xvfb-run -a -s "-screen 0 1280x1024x24" \
  bash -c '"$1" & pid=$!
           window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" | head -1)
           [ -n "$window" ] || { echo "no window appeared"; kill "$pid"; exit 1; }
           sleep 1
           xdotool windowfocus --sync "$window" key Escape
           wait "$pid"' _ "$command")
echo "the installed program ended with code 0"

for file in config/settings.cfg config/highscore.cfg autosave.sav; do
  [ -s "$data/kalventis/$file" ] || { echo "missing in the user's data folder: $file"; exit 1; }
done
[ "$(cd "$root" && find . | sort)" = "$before" ] || { echo "the program wrote into its own folder"; exit 1; }
[ -z "$(ls -A "$scratch/elsewhere")" ] || { echo "the program wrote into the current directory"; exit 1; }
echo "player's files: $(cd "$data/kalventis" && find . -type f | sort | tr '\n' ' ')"
