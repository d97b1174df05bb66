#!/usr/bin/env bash
# Configures and builds the sanitizer build in build-sanitize/ (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, the fuzz targets; no desktop front end, no benchmarks), then
# the targets given (all when none). -O1 keeps the compile short and the run fast enough;
# warnings are the GCC build's gate (clang's differ), so this one stays quiet about them.
set -euo pipefail
cd "$(dirname "$0")/.."
WITH_SANITIZE=1 ./tools/install-deps.sh
cmake -S . -B build-sanitize -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Sanitize \
  -DCMAKE_CXX_FLAGS="-O1 -gline-tables-only -w" -DCMAKE_C_FLAGS="-O1 -gline-tables-only -w" \
  -DSANITIZE=ON -DWARNINGS_AS_ERRORS=OFF -DBUILD_DESKTOP=OFF -DBUILD_BENCHMARKS=OFF \
  -DSOAK_SECONDS="${SOAK_SECONDS:-60}" >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build build-sanitize -j"${JOBS:-$(nproc)}" "${targets[@]}"
