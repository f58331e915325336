#!/usr/bin/env bash
# Kills the running game with SIGKILL at random moments while the keyboard
# plays it, over and over, on a 2-D and a 10-D game in turn, and checks what
# each next start resumes: never a state older than the one on the disk at
# the kill. Not part of CI (it runs for many minutes).
#
#   bash scripts/kill_loop.sh [build folder] [runs]     (default build-check, 300)
#
# Each run: start the game in its folder (it resumes), play a burst of
# cursor moves, flags and opens, kill it after 0.1 to 1.5 s, note whether a
# temporary "<file>.new<pid>" of that process was left (a kill during a
# save), read the record of the game on the disk, then start again and end
# cleanly: the autosave of that clean end must hold the record's game at
# least as far as the record had come. A finished game starts afresh.
set -euo pipefail

build=${1:-build-check}
runs=${2:-300}
root=$(cd "$(dirname "$0")/.." && pwd)
game_dir=$root/$build/game
[ -x "$game_dir/kalventis" ] || { echo "no game in $game_dir: build it first" >&2; exit 2; }
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb and xdotool are needed" >&2; exit 2; }

scratch=$(mktemp -d /tmp/kalventis-kill-loop.XXXXXX)
server=
game=
cleanup() {
    [ -n "$game" ] && kill -KILL "$game" 2>/dev/null || true
    [ -n "$server" ] && kill "$server" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1600x1200x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
read -r -u "$display_fd" number
export DISPLAY=:$number

# One portable game folder per field, with settings so no first start.
make_folder() {
    local folder=$scratch/$1
    mkdir -p "$folder/config" "$folder/runtime"
    chmod 700 "$folder/runtime"
    cp -r "$game_dir/texts" "$game_dir/tutorial" "$folder/"
    cp "$game_dir/kalventis" "$folder/"
    printf '1 1 1 1 1 0 0\n1\n0 4 4 4 4 3 3 2 2 1 \n' >"$folder/config/settings.cfg"
}
make_folder 2d
make_folder 10d

# A fresh game in play, every cell closed: the 10 x 10 start-up shape, or
# the 10-D experimental level (4 x 4 x 3^8, 30 bombs, about 420 KB a file).
fresh_game() {
    python3 - "$1" "$2" <<'EOF'
import itertools, random, sys, time
folder, kind = sys.argv[1], sys.argv[2]
sizes = [10, 10] + [1] * 8 if kind == "2d" else [4, 4] + [3] * 8
bombs = 10 if kind == "2d" else 30
dims = 2 if kind == "2d" else 10
strides, stride = [], 1
for size in sizes:
    strides.append(stride)
    stride *= size
cells = stride
chosen = set(random.sample(range(cells), bombs))
counts = [0] * cells
coord = lambda i: [(i // strides[d]) % sizes[d] for d in range(10)]
for b in chosen:
    c = coord(b)
    ranges = [range(max(0, c[d] - 1), min(sizes[d], c[d] + 2)) for d in range(10)]
    for n in itertools.product(*ranges):
        counts[sum(n[d] * strides[d] for d in range(10))] += 1
now = time.gmtime()
game_id = "%d.%d.%d.%d.%d.%d.%d_%d" % (now.tm_year, now.tm_mon, now.tm_mday, now.tm_hour, now.tm_min,
                                       now.tm_sec, random.randrange(1000), random.randrange(32767))
lines = ["VERSION", "1 15", game_id,
         "0 -1 0 %d 200 200 %d %d 0 0 %d" % (cells, dims, bombs, cells)]
lines += ["%d %d 0" % (sizes[d], strides[d]) for d in range(10)]
lines += ["%d 0" % (-1 if i in chosen else counts[i]) for i in range(cells)]
open(folder + "/autosave.sav", "w").write("\n".join(lines) + "\n")
EOF
}

# id mode elapsed opened flags of a saved game, or nothing for a file that
# is not whole.
progress() {
    python3 - "$1" <<'EOF'
import sys
try:
    lines = open(sys.argv[1]).read().split("\n")
    numbers = [int(x) for x in lines[3].split()]
    cells = numbers[3]
    body = lines[14:14 + cells]
    if len(body) != cells or any(len(line.split()) != 2 for line in body):
        sys.exit(0)
    print(lines[2], numbers[0], numbers[2], cells - numbers[10], numbers[8])
except Exception:
    pass
EOF
}

start_game() {
    local folder=$1
    (cd "$folder" && XDG_RUNTIME_DIR=$folder/runtime QT_QPA_PLATFORM=xcb exec ./kalventis >/dev/null 2>&1) &
    game=$!
    window=$(timeout 60 xdotool search --sync --onlyvisible --pid "$game" --name '^Kalventis$' 2>/dev/null | head -1) || true
}

keys() {
    local moves=() i
    for i in $(seq 1 40); do
        case $((RANDOM % 6)) in
            0) moves+=(Right) ;; 1) moves+=(Down) ;; 2) moves+=(Left) ;; 3) moves+=(Up) ;;
            4) moves+=(F) ;; 5) moves+=(space) ;;
        esac
    done
    echo "${moves[@]}"
}

kills=0 mid_save=0 older=0 torn=0 no_window=0
declare -A kind_kills=() kind_mid=()
for run in $(seq 1 "$runs"); do
    kind=$([ $((run % 2)) -eq 0 ] && echo 10d || echo 2d)
    folder=$scratch/$kind
    [ -f "$folder/autosave.sav" ] || fresh_game "$folder" "$kind"
    start_game "$folder"
    if [ -z "$window" ]; then
        no_window=$((no_window + 1))
        kill -KILL "$game" 2>/dev/null || true
        wait "$game" 2>/dev/null || true
        continue
    fi
    xdotool windowfocus --sync "$window" key --delay 15 $(keys) >/dev/null 2>&1 &
    typing=$!
    sleep "0.$((RANDOM % 14 + 1))"
    kill -KILL "$game" 2>/dev/null || true
    wait "$game" 2>/dev/null || true
    kill "$typing" 2>/dev/null || true
    wait "$typing" 2>/dev/null || true
    kills=$((kills + 1))
    kind_kills[$kind]=$((${kind_kills[$kind]:-0} + 1))
    # A killed save leaves its temporary file (the next start removes it).
    if ls "$folder" | grep -q "\.new$game\$"; then
        mid_save=$((mid_save + 1))
        kind_mid[$kind]=$((${kind_mid[$kind]:-0} + 1))
    fi
    read -r id _ _ _ _ <<<"$(progress "$folder/autosave.sav")" || true
    [ -n "${id:-}" ] || { torn=$((torn + 1)); rm -f "$folder/autosave.sav"; continue; }
    record=$folder/game_$(echo "$id" | sed 's/[^0-9._]/_/g').sav
    before=""
    [ -f "$record" ] && before=$(progress "$record")
    [ -f "$record" ] && [ -z "$before" ] && torn=$((torn + 1))

    # The next start resumes; a clean end writes what it resumed.
    start_game "$folder"
    sleep 0.3
    kill -TERM "$game" 2>/dev/null || true
    wait "$game" 2>/dev/null || true
    read -r rid rmode relapsed ropened _ <<<"$(progress "$folder/autosave.sav")" || true
    if [ -n "$before" ]; then
        read -r bid _ belapsed bopened _ <<<"$before"
        if [ "$rid" != "$bid" ] || [ "$relapsed" -lt "$belapsed" ] || [ "$ropened" -lt "$bopened" ]; then
            older=$((older + 1))
            echo "run $run ($kind): resumed $rid $relapsed ms $ropened open, the disk held $bid $belapsed ms $bopened open" >&2
        fi
    fi
    [ "${rmode:-0}" = 1 ] && rm -f "$folder/autosave.sav"
    [ $((run % 25)) -eq 0 ] && echo "run $run: kills $kills, mid-save $mid_save, older resumed $older, torn $torn"
done

echo "kills: $kills (2-D ${kind_kills[2d]:-0}, 10-D ${kind_kills[10d]:-0})"
echo "kills made while a temporary .new<pid> existed: $mid_save (2-D ${kind_mid[2d]:-0}, 10-D ${kind_mid[10d]:-0})"
echo "starts that resumed a state older than the disk held: $older"
echo "files on the disk that were not whole after a kill: $torn"
echo "starts without a window: $no_window"
[ "$older" -eq 0 ] && [ "$torn" -eq 0 ]
