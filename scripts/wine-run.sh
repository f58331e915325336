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
  # A run on a display of its own keeps its own prefix (see below).
  export WINEPREFIX=$dir/wineprefix${KALVENTIS_WINEPREFIX_SUFFIX:-}
fi
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine turns Windows file names into Unix ones through the locale's character
# set: under the POSIX locale of a bare root shell (a fresh CI machine) a name
# outside ASCII cannot be made, so such a run gets the UTF-8 one glibc has built in.
[ "$(locale charmap 2>/dev/null)" = UTF-8 ] || export LC_ALL=C.UTF-8
# A program that opens windows (KALVENTIS_NEEDS_DISPLAY=1) needs an X
# display. Without one it runs on a private Xvfb, with a prefix of its own
# whose Wine ends with it: a prefix's wineserver keeps the display it first
# found.
if [ -n "${KALVENTIS_NEEDS_DISPLAY:-}" ] && [ -z "${DISPLAY:-}" ]; then
  export WINEPREFIX=$WINEPREFIX-xvfb KALVENTIS_PRIVATE_DISPLAY=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" "$@"
fi
# Tests run in parallel: one of them boots the prefix, the others wait.
# Windows open inside one virtual desktop: no window manager is needed, and
# Wine does not wait for one at every window it shows.
mkdir -p "$WINEPREFIX"
(
  flock 9
  if [ ! -f "$WINEPREFIX/.kalventis-ready" ]; then
    wineboot -i >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x1024 /f >/dev/null 2>&1
    touch "$WINEPREFIX/.kalventis-ready"
  fi
) 9>"$WINEPREFIX.lock"
if [ -n "${KALVENTIS_PRIVATE_DISPLAY:-}" ]; then
  status=0
  wine "$@" || status=$?
  wineserver -k 2>/dev/null || true
  exit "$status"
fi
exec wine "$@"
