#!/usr/bin/env bash
# Installs what is missing, builds in release mode and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DWARNINGS_AS_ERRORS=OFF
cmake --build build -j"${JOBS:-$(nproc)}"
if [ -x build/platformer ] && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/platformer "$@"
fi
if [ -x build/platformer ]; then echo "play: no display; playing the first scene headless instead" >&2; fi
exec build/platformer-runner --content content --frames 600 "$@"
