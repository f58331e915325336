#!/usr/bin/env bash
# Four whole runs of kalventis.exe under Wine, answered as a player would:
#  1. a fresh game folder, below a folder named outside ASCII: the first
#     launch (language English, tutorial offer No), then Escape: exit code 0,
#     settings, high scores and autosave written;
#  2. with those settings, a finished game as autosave.sav (mode 1, every
#     safe cell open, the layout values the game itself wrote), started and
#     ended with Escape: exit code 0 and the autosave written back unchanged;
#  3. that finished game named on the command line: it is the one played;
#  4. a crash: a game with every cell closed, flags placed, the process
#     killed, then a new start ended with Escape: the game resumed holds
#     every flag its record held, never the older autosave.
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
  local command_line=$1
  shift
  (cd "$folder" && exec "$wine_run" "$answer" "$command_line" "$@") || code=$?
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
run_game "$folder" kalventis.exe Language SPACE Welcome NO class:KALVENTIS ESCAPE
for f in config/settings.cfg config/highscore.cfg autosave.sav; do
  [ -s "$folder/$f" ] || fail "the first run wrote no $f"
done
grep -q $'\r' "$folder/config/settings.cfg" && fail "settings.cfg has CR LF line ends"
echo "first run: exit code 0; settings, high scores and autosave written"

# The finished game: mode 1, every cell without a bomb opened, no flags; the
# counters as the cells give them (closed = bombs). "Highlight possible
# bombs" is switched off in the settings, so no cell carries that mark.
cp "$folder/autosave.sav" "$scratch/first.sav"
awk 'NR == 4 { $1 = 1; $9 = 0; $10 = 0; $11 = $8 }
     NR > 14 { $2 = ($1 == -1) ? 0 : 1 }
     { print }' "$folder/autosave.sav" > "$scratch/finished.sav"
sed -i '1s/^1 /0 /' "$folder/config/settings.cfg"
cp "$scratch/finished.sav" "$folder/autosave.sav"
run_game "$folder" kalventis.exe class:KALVENTIS ESCAPE
cmp "$scratch/finished.sav" "$folder/autosave.sav" || fail "the finished game was not written back unchanged"
echo "second run: exit code 0; the finished game written back byte for byte"

# A saved game named on the command line, as Explorer's "Open with" gives
# it, opens at start in place of the autosave: the game left at the end is
# that one (its cells), not the autosave's.
cp "$scratch/first.sav" "$folder/autosave.sav"
cp "$scratch/finished.sav" "$scratch/Игрок Jürgen/Mein Spiel.sav"
# Wine's drive Z: is the root of the Unix tree.
windows_path=$(realpath "$scratch/Игрок Jürgen/Mein Spiel.sav")
windows_path="Z:${windows_path//\//\\}"
run_game "$folder" "kalventis.exe \"$windows_path\"" class:KALVENTIS ESCAPE
cmp <(tail -n +15 "$scratch/finished.sav") <(tail -n +15 "$folder/autosave.sav") ||
  fail "the saved game named on the command line was not the one played"
echo "third run: the saved game named on the command line opened"

# The crash: every cell closed again, so each flag lands on a closed cell.
awk 'NR == 4 { $1 = 0; $9 = 0; $10 = 0; $11 = $4 }
     NR > 14 { $2 = 0 }
     { print }' "$folder/autosave.sav" > "$scratch/closed.sav"
cp "$scratch/closed.sav" "$folder/autosave.sav"
xdotool mousemove 0 0
# The first arrow puts the keyboard's cursor on the board. The answering
# program waits for the game's end, which is the kill below.
(cd "$folder" && exec timeout 120 "$wine_run" "$answer" kalventis.exe class:KALVENTIS RIGHT class:KALVENTIS F \
  class:KALVENTIS RIGHT class:KALVENTIS F class:KALVENTIS DOWN class:KALVENTIS F) &
game_pid=$!
id=$(sed -n 3p "$folder/autosave.sav")
record="$folder/game_$(printf '%s' "$id" | tr -c '0-9._' '_').sav"
# However slow the machine: until the flags are in the record, or the game
# has ended on its own.
while kill -0 "$game_pid" 2>/dev/null; do
  [ -f "$record" ] && [ "$(awk 'NR == 4 { print $9 }' "$record")" = 3 ] && break
  sleep 0.2
done
[ -f "$record" ] && [ "$(awk 'NR == 4 { print $9 }' "$record")" = 3 ] || fail "the three flags did not reach the game's record"
# Ended as a crash ends it: no shutdown of its own.
"$wine_run" taskkill /F /IM kalventis.exe >/dev/null 2>&1 || true
wait "$game_pid" 2>/dev/null || true
cp "$record" "$scratch/record.sav"
run_game "$folder" kalventis.exe class:KALVENTIS ESCAPE
[ "$(awk 'NR == 4 { print $9 }' "$folder/autosave.sav")" = 3 ] || fail "the new start resumed an older state"
echo "fourth run: after the kill the next start resumed the record's three flags"
