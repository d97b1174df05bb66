#!/usr/bin/env bash
# Runs one fuzz target for a longer time: tools/fuzz.sh TARGET [SECONDS] (default 600).
# Targets: scene template controller clip sprites bindings project store script.
# The inputs it finds are kept in build-sanitize/fuzz/corpus/TARGET for the next run;
# a crash leaves its input as build-sanitize/fuzz/TARGET-crash-*.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: tools/fuzz.sh TARGET [SECONDS]}
seconds=${2:-600}
./tools/sanitize-build.sh "fuzz_$target"
corpus=build-sanitize/fuzz/corpus/$target
mkdir -p "$corpus"
exec build-sanitize/fuzz_"$target" "$corpus" -max_total_time="$seconds" -max_len=65536 -timeout=20 \
  -rss_limit_mb=2048 -seed_inputs=@build-sanitize/fuzz/"$target".seeds -artifact_prefix=build-sanitize/fuzz/"$target"-
