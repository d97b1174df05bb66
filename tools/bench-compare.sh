#!/usr/bin/env bash
# Measures the frame benchmarks (every level's walkthrough, the stress scene) of this
# checkout against an older commit, built and run in the same session: the old commit
# gets its own worktree and build, both binaries run on one core in turns, and the
# medians go into a Markdown table (the README's).
#   tools/bench-compare.sh [COMMIT]        (default 04cdca9; JOBS, BENCH_CORE, BENCH_REPS)
set -euo pipefail
cd "$(dirname "$0")/.."
BASE=${1:-04cdca9}
WORK=${BENCH_BASE_DIR:-build-bench/base}
OUT=build-bench
JOBS=${JOBS:-$(nproc)}
CORE=${BENCH_CORE:-1}
REPS=${BENCH_REPS:-3}
FILTER='BM_Walkthrough|BM_StressScene'
mkdir -p "$OUT"

cmake -S . -B "$OUT/now" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DBUILD_DESKTOP=OFF >/dev/null
cmake --build "$OUT/now" -j"$JOBS" --target game_bench

[ -d "$WORK" ] || git worktree add --detach "$WORK" "$BASE"
git -C "$WORK" checkout -q --detach "$BASE"
# The benchmark and the helper it opens its engines with.
SHARED="bench/walkthrough_bench.cpp bench/BenchEngine.h bench/BenchEngine.cpp"
cp $SHARED "$WORK/bench/"
# Older commits keep the engine in one flat src/platform folder: the benchmark's
# includes get headers there that lead to it (in the old commit's own worktree).
if [ -d "$WORK/src/platform" ]; then
  for header in $(grep -ho '"engine/[a-z]*/[A-Za-z0-9]*\.h"' $SHARED | sort -u | tr -d '"'); do
    mkdir -p "$WORK/src/$(dirname "$header")"
    echo "#include \"platform/$(basename "$header")\"" >"$WORK/src/$header"
  done
fi
cmake -S "$WORK" -B "$WORK/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DBUILD_DESKTOP=OFF >/dev/null
cmake --build "$WORK/build" -j"$JOBS" --target game_bench

# In turns, so that both see the same machine.
for rep in $(seq "$REPS"); do
  for side in base now; do
    binary=$([ $side = base ] && echo "$WORK/build/game_bench" || echo "$OUT/now/game_bench")
    taskset -c "$CORE" "$binary" --benchmark_filter="$FILTER" --benchmark_format=json >"$OUT/$side-$rep.json"
  done
done
python3 tools/bench_table.py "$BASE" "$OUT"/base-*.json -- "$OUT"/now-*.json
