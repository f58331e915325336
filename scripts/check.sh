#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the normal build, an
# AddressSanitizer + UndefinedBehaviorSanitizer build, a ThreadSanitizer build
# without the desktop backend, a short run of each fuzz target, the Windows
# program cross-built with MinGW-w64, tested and packaged under Wine, and the
# browser's game built with Emscripten, tested under Node and in headless
# Chromium.
# The flavours are the configure presets of CMakePresets.json, warnings as
# errors.
#
# `bash scripts/check.sh quick` runs only the format check and the normal
# build with its tests: the check before every commit. KALVENTIS_JOBS=6
# limits the jobs of every build and test run (all cores otherwise).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
mode=${1:-all}
case "$mode" in all | quick) ;; *) echo "usage: bash scripts/check.sh [quick]"; exit 2 ;; esac
bash scripts/deps.sh

# KALVENTIS_JOBS caps the parallel jobs on a shared machine.
jobs=${KALVENTIS_JOBS:-$(nproc)}

# Whatever a stage starts is ended and whatever it makes in /tmp removed,
# also when it fails half-way: the fuzzers still running, the display and
# the Wine servers of the Windows stage, the fuzzers' scratch folders.
scratch=()
background=()
xvfb_pid=
cleanup() {
  local p
  for p in "${background[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "$root"/build-windows/wineprefix*; do
    [ -d "$p" ] && WINEPREFIX=$p wineserver -k 2>/dev/null || true
  done
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ ${#scratch[@]} -eq 0 ] || rm -rf "${scratch[@]}"
}
trap cleanup EXIT
export QT_QPA_PLATFORM=offscreen
export CTEST_OUTPUT_ON_FAILURE=1

stage() { printf '\n==== %s\n' "$*"; }

# Every ctest run adds its counts to one closing line.
passed=0
failed=0
run_ctest() {
  local log
  log=$(mktemp)
  local status=0
  ctest "$@" 2>&1 | tee "$log" || status=1
  local total bad
  total=$(sed -n 's/.* tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -1)
  bad=$(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of.*/\1/p' "$log" | tail -1)
  rm -f "$log"
  [ -n "$total" ] || { echo "ctest printed no result"; exit 1; }
  passed=$((passed + total - bad))
  failed=$((failed + bad))
  [ "$status" -eq 0 ] && [ "$bad" -eq 0 ] || { echo "tests: $passed passed, $failed failed"; exit 1; }
}

stage "format"
bash scripts/check_format.sh

stage "build and test"
cmake --preset check >/dev/null
cmake --build build-check -j "$jobs"
run_ctest --test-dir build-check -j "$jobs" --timeout 600
if [ "$mode" = quick ]; then
  # What was checked, for the landing script: it lands only a checked commit.
  if [ -z "$(git status --porcelain --untracked-files=no 2>/dev/null)" ] && git_dir=$(git rev-parse --git-dir 2>/dev/null); then
    git rev-parse HEAD > "$git_dir/kalventis-checked"
  fi
  echo "tests: $passed passed, $failed failed"
  exit 0
fi

stage "the .deb package, unpacked and started as an installed game"
bash scripts/package_check.sh build-check

stage "AddressSanitizer + UndefinedBehaviorSanitizer"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp
cmake --preset asan >/dev/null
cmake --build build-asan -j "$jobs"
run_ctest --test-dir build-asan -j "$jobs" --timeout 900

stage "ThreadSanitizer (every layer on the null platform)"
export TSAN_OPTIONS=halt_on_error=1
cmake --preset tsan >/dev/null
cmake --build build-tsan -j "$jobs"
run_ctest --test-dir build-tsan -j "$jobs" --timeout 900

stage "fuzz targets, 60 s each"
# The libraries are instrumented for coverage and checked by ASan + UBSan;
# only the fuzz targets are built here, on the null platform.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
fuzzers=$(find build-fuzz/tests/fuzz -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x | sort)
[ -n "$fuzzers" ] || { echo "no fuzz targets were built"; exit 1; }
for f in $fuzzers; do
  name=$(basename "$f")
  seeds="tests/fuzz/corpus/${name#fuzz_}"
  [ -d "$seeds" ] || { echo "$name has no seed corpus in $seeds"; exit 1; }
  # A scratch copy: the run adds to it, the repository's seeds stay as they are.
  corpus=$(mktemp -d)
  workdir=$(mktemp -d)  # where a crash leaves its input
  scratch+=("$corpus" "$workdir")
  cp -r "$seeds/." "$corpus/"
  (cd "$workdir" && "$root/$f" -max_total_time=60 -rss_limit_mb=2048 -timeout=10 "$corpus" \
     > "$root/build-fuzz/$name.log" 2>&1 || { echo "$name found a problem:"; tail -40 "$root/build-fuzz/$name.log"; exit 1; }) &
  background+=($!)
done
for p in "${background[@]}"; do wait "$p"; done
background=()
for f in $fuzzers; do echo "$(basename "$f"): $(grep -E '^#[0-9]+.*DONE' "build-fuzz/$(basename "$f").log" | tail -1)"; done

stage "Windows: cross-build, tests under Wine, installer"
# One display and one Wine prefix for the stage; a fresh prefix each run.
windows_start=$SECONDS
cmake --preset windows >/dev/null
cmake --build build-windows -j "$jobs"
rm -rf build-windows/wineprefix build-windows/wineprefix-*
exec 3<> <(:)
# -noreset: the tests' programs come and go; a server that resets whenever
# the last one goes would turn the next one away.
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
read -r -u 3 display_number
exec 3<&-
DISPLAY=:$display_number run_ctest --test-dir build-windows -j "$jobs" --timeout 600
cleanup
xvfb_pid=
echo "Windows stage: $((SECONDS - windows_start)) s; $(ls build-windows/Kalventis-*-setup.exe build-windows/Kalventis-*-portable.zip)"

stage "the browser: the layers' tests under Node, the game in headless Chromium"
web_start=$SECONDS
# Debian's emcc runs its JavaScript tools with the node on PATH, which must
# see Debian's node modules.
export NODE_PATH=/usr/share/nodejs
cmake --preset web >/dev/null
cmake --build build-web -j "$jobs"
run_ctest --test-dir build-web -j "$jobs" --timeout 600
# The desktop's writer, which the browser's saves are compared with.
cmake --build build-check --target resave_game -j "$jobs"
web_log=$(mktemp)
scratch+=("$web_log")
# In the background, so the trap can end it: it ends its browser and server.
python3 tests/web/web_test.py build-web/web build-check/tests/web/resave_game > "$web_log" 2>&1 &
background+=($!)
web_status=0
wait "${background[-1]}" || web_status=$?
background=()
cat "$web_log"
web_passed=$(sed -n 's/^\([0-9]*\) passed, \([0-9]*\) failed$/\1/p' "$web_log" | tail -1)
web_failed=$(sed -n 's/^\([0-9]*\) passed, \([0-9]*\) failed$/\2/p' "$web_log" | tail -1)
[ -n "$web_passed" ] || { echo "the browser's test printed no result"; exit 1; }
passed=$((passed + web_passed))
failed=$((failed + web_failed))
[ "$web_status" -eq 0 ] && [ "$web_failed" -eq 0 ] || { echo "tests: $passed passed, $failed failed"; exit 1; }
echo "Browser stage: $((SECONDS - web_start)) s"

stage "all checks passed"
echo "tests: $passed passed, $failed failed"
