#!/usr/bin/env bash
# Runs a Windows program of the cross build under Wine: the emulator CTest
# starts every test through (cmake/mingw-w64.cmake). The prefix is the
# build's own (<build>/wineprefix, or $WINEPREFIX when set), booted once on
# first use; nothing of the user's own Wine is touched.
set -euo pipefail
program=$1
if [ -z "${WINEPREFIX:-}" ]; then
  # The build folder is the one holding CMakeCache.txt above the program.
  dir=$(cd "$(dirname "$program")" && pwd)
  while [ "$dir" != / ] && [ ! -f "$dir/CMakeCache.txt" ]; do dir=$(dirname "$dir"); done
  [ "$dir" != / ] || { echo "wine-run.sh: $program is not inside a build folder" >&2; exit 2; }
  export WINEPREFIX=$dir/wineprefix
fi
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Tests run in parallel: one of them boots the prefix, the others wait.
mkdir -p "$WINEPREFIX"
(
  flock 9
  [ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1
) 9>"$WINEPREFIX.lock"
exec wine "$@"
