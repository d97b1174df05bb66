#!/usr/bin/env bash
# Plays the start of a level full screen on virtual displays of several shapes and
# checks each picture as the screenshot test does, and also that it fills the screen:
# no black bars from 4:3 to ultrawide.
#   tools/screen_sizes_test.sh GAME CHECKER CONTENT SCENE REPLAY OBJECT OUTDIR WxH[:L,T,R,B]...
# L,T,R,B: pixels a phone's notch and corners hide (--safe-area). Each size's shots are
# OUTDIR/WxH-FRAME.png. Exits 77 (skipped) when there is no xvfb-run.
set -euo pipefail
game=$1 checker=$2 content=$3 scene=$4 replay=$5 object=$6 out=$7
shift 7
first=100 last=300

if ! command -v xvfb-run > /dev/null; then
  echo "xvfb-run is missing (Debian package xvfb): screen sizes test skipped"
  exit 77
fi
rm -rf "$out"
for spec in "$@"; do
  size=${spec%%:*}
  safe=()
  if [ "$spec" != "$size" ]; then safe=(--safe-area "${spec#*:}"); fi
  dir="$out/$size"
  mkdir -p "$dir/data"
  status=0
  GAME_DATA_DIR="$dir/data" SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null \
    xvfb-run -a -s "-screen 0 ${size}x24" \
    "$game" --fullscreen "${safe[@]}" --content "$content" --scene "$scene" --replay "$replay" \
            --frames "$((last + 1))" --screenshot "$out/$size.png" \
            --screenshot-frame "$first" --screenshot-frame "$last" --trace-object "$object" \
    > "$dir/log.txt" 2> "$dir/errors.txt" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "$size: the game exited with status $status:"
    cat "$dir/errors.txt"
    exit 1
  fi
  echo "$size:"
  "$checker" --filled "$dir/log.txt"
done
