#!/usr/bin/env bash
# Two whole runs of kalventis.exe under Wine, answered as a player would:
#  1. a fresh game folder, below a folder named outside ASCII: the first
#     launch (language English, tutorial offer No), then Escape: exit code 0,
#     settings, high scores and autosave written;
#  2. with those settings, a finished game as autosave.sav (mode 1, every
#     safe cell open, the layout values the game itself wrote), started and
#     ended with Escape: exit code 0 and the autosave written back unchanged.
# Usage: end_to_end.sh <wine-run.sh> <game folder> <answer_windows.exe> <scratch>
set -euo pipefail
wine_run=$1 game=$2 answer=$3 scratch=$4
# The game and the answering program share one display and one wineserver;
# on a private display, with a prefix of their own (a prefix's wineserver
# keeps the display it first found).
if [ -z "${DISPLAY:-}" ]; then
  export KALVENTIS_WINEPREFIX_SUFFIX=-e2e
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" "$@"
fi

fail() { echo "end_to_end: $*" >&2; exit 1; }

# Starts the game in folder and answers its windows; the answering program
# waits for each window as long as the game runs, and ends with its code.
run_game() {
  local folder=$1
  shift
  # The pointer rests outside the window: a cell under it would be marked
  # as hovered, and the mark is part of a saved game.
  xdotool mousemove 0 0
  local code=0
  (cd "$folder" && exec "$wine_run" "$answer" kalventis.exe "$@") || code=$?
  [ "$code" -ne 125 ] || fail "the windows were not answered"
  [ "$code" -eq 0 ] || fail "kalventis.exe ended with exit code $code"
}

rm -rf "$scratch"
mkdir -p "$scratch/Игрок Jürgen"
# Below a folder named as a player outside ASCII might be.
folder="$scratch/Игрок Jürgen/game"
cp -r "$game" "$folder"
rm -rf "$folder/config" "$folder/autosave.sav" "$folder"/game_*.sav
mkdir "$folder/config"

# The language dialog opens with its first button, English, in focus.
run_game "$folder" Language SPACE Welcome NO class:KALVENTIS ESCAPE
for f in config/settings.cfg config/highscore.cfg autosave.sav; do
  [ -s "$folder/$f" ] || fail "the first run wrote no $f"
done
grep -q $'\r' "$folder/config/settings.cfg" && fail "settings.cfg has CR LF line ends"
echo "first run: exit code 0; settings, high scores and autosave written"

# The finished game: mode 1, every cell without a bomb opened, no flags; the
# counters as the cells give them (closed = bombs). "Highlight possible
# bombs" is switched off in the settings, so no cell carries that mark.
awk 'NR == 4 { $1 = 1; $9 = 0; $10 = 0; $11 = $8 }
     NR > 14 { $2 = ($1 == -1) ? 0 : 1 }
     { print }' "$folder/autosave.sav" > "$scratch/finished.sav"
sed -i '1s/^1 /0 /' "$folder/config/settings.cfg"
cp "$scratch/finished.sav" "$folder/autosave.sav"
run_game "$folder" class:KALVENTIS ESCAPE
cmp "$scratch/finished.sav" "$folder/autosave.sav" || fail "the finished game was not written back unchanged"
echo "second run: exit code 0; the finished game written back byte for byte"
