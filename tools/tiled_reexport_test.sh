#!/usr/bin/env bash
# What we write is what Tiled reads: Tiled's own command line opens every map of the
# content and exports it again, and the game plays the exported map exactly as ours.
#   tools/tiled_reexport_test.sh RUNNER CONTENT OUTDIR SCENE:INPUT...
# Exits 77 (skipped) when Tiled is not installed.
set -euo pipefail
runner=$1 content=$2 out=$3
shift 3

if ! command -v tiled > /dev/null; then
  echo "tiled is missing (Debian package tiled): re-export test skipped"
  exit 77
fi
rm -rf "$out"
mkdir -p "$out"
cp -r "$content" "$out/content"
# Tiled writes image layer paths relative to its working folder: export from the map's own.
for map in "$out"/content/scenes/*.tmj; do
  (cd "$(dirname "$map")" && QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$out" \
     tiled --export-map json "$(basename "$map")" "$(basename "$map")" 2> "$out/tiled-errors.txt") \
    || { echo "Tiled could not open or export $(basename "$map"):"; cat "$out/tiled-errors.txt"; exit 1; }
done
"$runner" --content "$out/content" --check
for play in "$@"; do
  scene=${play%%:*} input=${play#*:}
  "$runner" --content "$content" --scene "$scene" --seed 3 --frames 900 --input "$input" > "$out/$scene-ours.txt"
  "$runner" --content "$out/content" --scene "$scene" --seed 3 --frames 900 --input "$input" > "$out/$scene-tiled.txt"
  diff -u "$out/$scene-ours.txt" "$out/$scene-tiled.txt" \
    || { echo "$scene plays differently from the map Tiled exported"; exit 1; }
  echo "$scene: $(wc -l < "$out/$scene-ours.txt") lines match after Tiled's export"
done
