#!/usr/bin/env bash
# What the running game costs while nobody touches it, and how long it takes
# to start, measured on a virtual 1920 x 1080 display. One line per figure.
#
#   bash scripts/measure_idle.sh [build folder]     (default: build-release)
#
# Idle: CPU seconds of the game's process and of the X server over 10 s,
# read from /proc, and the game's wake-ups a second (voluntary context
# switches of all its threads), with the pointer resting on the board (not
# in an edge zone), on the full-screen "10D (slow!)" board at 4 px (no clock
# shown) and on 2D Hard (the clock runs).
# Start-up: from launch until the window is on screen, with a 10-D (and a
# 2-D) autosave to load, against a trivial Qt window; medians of 7 runs.
#
# Needs a Release build with the bench targets (prepare_game_folder,
# trivial_window), Xvfb and xdotool. KALVENTIS_DISPLAY picks the display
# (default :149).
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build-release}")
display=${KALVENTIS_DISPLAY:-:149}
game=$build/game/kalventis
for needed in "$game" "$build/bench/prepare_game_folder" "$build/bench/trivial_window"; do
  [ -x "$needed" ] || { echo "missing $needed: build the Release tree with its bench targets first"; exit 1; }
done

scratch=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# -noreset: a server resets when its last client goes, and a program started
# right after the one stopped before it would find no display to connect to.
Xvfb "$display" -noreset -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display QT_QPA_PLATFORM=xcb
for _ in $(seq 100); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.05; done

ticks_per_second=$(getconf CLK_TCK)
# utime + stime of a process, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# How often the process has gone to sleep of its own accord, summed over
# its threads: each wake-up ends in one such switch.
wakeups() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n + 0 }'; }
percent() { awk -v t="$1" -v hz="$ticks_per_second" -v s="$2" 'BEGIN { printf "%.2f", 100 * t / hz / s }'; }
now_ms() { date +%s%3N; }

# A game folder with settings, high scores and an autosave of this level,
# and the program in it: the game keeps its files beside itself.
# The two levels measured, by their commands (common/command_ids.h).
LEVEL_10D=40297
LEVEL_2D_HARD=40005

make_folder() {
  local folder=$scratch/$2
  mkdir -p "$folder"
  cp -r "$build/game/texts" "$build/game/tutorial" "$game" "$folder/"
  "$build/bench/prepare_game_folder" "$folder" "$1"
  echo "$folder"
}

# Starts a program in a folder and waits until a window of this name is
# visible; prints the milliseconds that took and sets app_pid.
start_and_wait() {
  local folder=$1 name=$2 program=$3
  local start
  start=$(now_ms)
  (cd "$folder" && exec "$program" >/dev/null 2>&1) &
  app_pid=$!
  until xdotool search --onlyvisible --name "$name" >/dev/null 2>&1; do
    kill -0 "$app_pid" 2>/dev/null || { echo "$program ended before showing a window" >&2; exit 1; }
  done
  echo $(($(now_ms) - start))
}

stop_app() {
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=
}

idle() {
  local level=$1 label=$2 folder
  folder=$(make_folder "$level" "idle_$label")
  start_and_wait "$folder" '^Kalventis$' "$folder/kalventis" >/dev/null
  local window
  window=$(xdotool search --onlyvisible --name '^Kalventis$' | tail -1)
  eval "$(xdotool getwindowgeometry --shell "$window")"
  # The middle of the window: on the board, far from every edge zone.
  xdotool mousemove "$((X + WIDTH / 2))" "$((Y + HEIGHT / 2))"
  sleep 3
  local game0 x0 wake0 game1 x1 wake1
  game0=$(cpu_ticks "$app_pid"); x0=$(cpu_ticks "$xvfb_pid"); wake0=$(wakeups "$app_pid")
  sleep 10
  game1=$(cpu_ticks "$app_pid"); x1=$(cpu_ticks "$xvfb_pid"); wake1=$(wakeups "$app_pid")
  echo "idle, $label, pointer still, 10 s: game $(percent $((game1 - game0)) 10) % of a core," \
       "$(awk -v n=$((wake1 - wake0)) 'BEGIN { printf "%.1f", n / 10 }') wake-ups a second;" \
       "X server $(percent $((x1 - x0)) 10) %"
  stop_app
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

startup() {
  local ten two trivial
  ten=$(make_folder "$LEVEL_10D" start_10d)
  two=$(make_folder "$LEVEL_2D_HARD" start_2d)
  trivial=$scratch/trivial
  mkdir -p "$trivial"
  : > "$scratch/t10"; : > "$scratch/t2"; : > "$scratch/tq"
  for _ in $(seq 7); do
    start_and_wait "$trivial" '^Trivial window$' "$build/bench/trivial_window" >> "$scratch/tq"; stop_app
    start_and_wait "$ten" '^Kalventis$' "$ten/kalventis" >> "$scratch/t10"; stop_app
    start_and_wait "$two" '^Kalventis$' "$two/kalventis" >> "$scratch/t2"; stop_app
  done
  local q t10 t2
  q=$(median < "$scratch/tq"); t10=$(median < "$scratch/t10"); t2=$(median < "$scratch/t2")
  echo "start-up to a visible window: trivial Qt window $q ms; with a 10D autosave $t10 ms," \
       "$(awk -v a="$t10" -v b="$q" 'BEGIN { printf "%.2f", a / b }')x; with a 2D Hard autosave $t2 ms," \
       "$(awk -v a="$t2" -v b="$q" 'BEGIN { printf "%.2f", a / b }')x"
}

idle "$LEVEL_10D" "10D (slow!) at 4 px full screen"
idle "$LEVEL_2D_HARD" "2D Hard at 16 px"
startup
