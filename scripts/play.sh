#!/usr/bin/env bash
# Installs what is missing, builds the game folder and starts the game from it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target game
cd build/game && exec ./kalventis
