#!/usr/bin/env bash
# Draws resources/kalventis.ico, the Windows program's icon, from the same
# picture as the desktop icon theme's (tools/icongen.cpp): every size
# Windows asks for, from 16 to 256 pixels (the largest stored as PNG, as
# Windows expects). Run after changing the icon's drawing; needs a desktop
# build (the Qt backend) and ImageMagick's convert.
# Usage: bash scripts/make_windows_icon.sh [<desktop build folder>]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-check}
sizes=(16 20 24 32 40 48 64 96 128 256)
cmake --build "$build" --target kalventis_icongen
pngs=$(mktemp -d)
trap 'rm -rf "$pngs"' EXIT
"$build/tools/kalventis_icongen" "$pngs" "${sizes[@]}"
convert $(printf "$pngs/%s.png " "${sizes[@]}") resources/kalventis.ico
