#!/usr/bin/env bash
# Installs what is missing, builds in release mode and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DWARNINGS_AS_ERRORS=OFF
cmake --build build -j"${JOBS:-$(nproc)}"
if [ -x build/platformer ]; then
  exec build/platformer "$@"
fi
exec build/platformer-runner --content content --frames 600 "$@"
