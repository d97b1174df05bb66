#!/usr/bin/env bash
# Plays the start of a scene full screen on virtual displays of several shapes and
# checks each picture as the screenshot test does, and also that it fills the screen
# (no black bars from 4:3 to ultrawide), that the UI keeps inside the safe area and its
# texts inside their boxes, and that each text really shows on the picture.
#   tools/screen_sizes_test.sh GAME CHECKER CONTENT SCENE REPLAY OBJECT OUTDIR [--expect PATH]... WxH[:L,T,R,B]...
# --expect PATH: the UI element at PATH (names from the root, e.g. HUD/Gems/Count) must be
# drawn in every shot.
# REPLAY or OBJECT "-": no input script, no traced object (a menu that stands still).
# L,T,R,B: pixels a phone's notch and corners hide (--safe-area). Each size's shots are
# OUTDIR/WxH-FRAME.png. Exits 77 (skipped) when there is no xvfb-run.
set -euo pipefail
game=$1 checker=$2 content=$3 scene=$4 replay=$5 object=$6 out=$7
shift 7
first=100 last=300
checks=(--filled --ui)
while [ "${1:-}" = --expect ]; do
  checks+=(--expect "$2")
  shift 2
done

if ! command -v xvfb-run > /dev/null; then
  echo "xvfb-run is missing (Debian package xvfb): screen sizes test skipped"
  exit 77
fi
rm -rf "$out"
for spec in "$@"; do
  size=${spec%%:*}
  extra=(--trace-ui)
  if [ "$spec" != "$size" ]; then extra+=(--safe-area "${spec#*:}"); fi
  if [ "$replay" != - ]; then extra+=(--replay "$replay"); fi
  if [ "$object" != - ]; then extra+=(--trace-object "$object"); fi
  dir="$out/$size"
  mkdir -p "$dir/data"
  status=0
  GAME_DATA_DIR="$dir/data" SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null \
    xvfb-run -a -s "-screen 0 ${size}x24" \
    "$game" --fullscreen "${extra[@]}" --content "$content" --scene "$scene" \
            --frames "$((last + 1))" --screenshot "$out/$size.png" \
            --screenshot-frame "$first" --screenshot-frame "$last" \
    > "$dir/log.txt" 2> "$dir/errors.txt" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "$size: the game exited with status $status:"
    cat "$dir/errors.txt"
    exit 1
  fi
  echo "$size:"
  "$checker" "${checks[@]}" "$dir/log.txt"
done
