#!/usr/bin/env bash
# Installs what is missing, builds the browser's game (build-web/web/) and
# serves it on this machine; open the printed address in a browser.
# `bash scripts/play-web.sh 8080` serves on that port (default 8000).
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8000}
bash scripts/deps.sh
# Debian's emcc runs its JavaScript tools with the node on PATH, which must
# see Debian's node modules.
export NODE_PATH=/usr/share/nodejs
cmake --preset web >/dev/null
cmake --build build-web --target kalventis
echo "Kalventis: http://127.0.0.1:$port/ (Ctrl+C ends the server)"
cd build-web/web && exec python3 -m http.server --bind 127.0.0.1 "$port"
