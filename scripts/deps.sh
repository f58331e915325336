#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing, packaging and
# screenshots need, only those that are missing (the browser's game: Debian's
# emscripten, and its tests: Debian's chromium).
set -euo pipefail

packages=(build-essential cmake ninja-build qt6-base-dev qt6-translations-l10n
          libgtest-dev libgmock-dev libbenchmark-dev clang clang-format libclang-rt-14-dev
          xvfb xauth imagemagick xdotool
          dpkg-dev file desktop-file-utils appstream lintian
          g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 nsis
          emscripten chromium)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
# Without recommends: no GTK platform theme, whose file dialog tests could not drive.
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
