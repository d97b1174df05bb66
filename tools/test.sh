#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
# Its own build folder: play.sh's build/ has other warning settings, and switching would rebuild all.
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Release -DWARNINGS_AS_ERRORS=ON
cmake --build build-test -j"${JOBS:-$(nproc)}"
ctest --test-dir build-test --output-on-failure -j"${JOBS:-$(nproc)}"
# The suite once more under AddressSanitizer and UndefinedBehaviorSanitizer (clang, in
# build-sanitize/), with each fuzz target for a fixed number of inputs and a soak of 20
# game seconds a scene; the generators', the source and the map editor's checks do the
# same in both builds, and the allocation counts (meaningless over the sanitizer's own
# allocator) are not built there. SKIP_SANITIZE=1 leaves it out.
if [ "${SKIP_SANITIZE:-0}" != 1 ]; then
  SOAK_SECONDS=${SOAK_SECONDS:-20} JOBS=${JOBS:-$(nproc)} ./tools/sanitize-build.sh
  ctest --test-dir build-sanitize --output-on-failure -j"${JOBS:-$(nproc)}" -E '^(generator_|source_|tiled_reexport)'
fi
# The web version, built and played in Chromium with touch (SKIP_WEB=1 leaves it out).
if [ "${SKIP_WEB:-0}" != 1 ]; then WEB_JOBS=${WEB_JOBS:-${JOBS:-2}} ./tools/test-web.sh; fi
