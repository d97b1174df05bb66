#!/usr/bin/env bash
# Plays the game under a virtual display driven by a replay, saves two screenshots and
# checks them: a picture is drawn, the traced object is on it, and it moved; the sound
# device writes what it plays to a file, which must not be silent.
#   tools/screenshot_test.sh GAME CHECKER CONTENT SCENE REPLAY OBJECT FIRST LAST OUTDIR [--debug]
# With --debug the game shows its debug overlay and the shots are also checked for it.
# Exits 77 (skipped) when there is no xvfb-run.
set -euo pipefail
game=$1 checker=$2 content=$3 scene=$4 replay=$5 object=$6 first=$7 last=$8 out=$9
debug=()
if [ "${10:-}" = --debug ]; then debug=(--debug); fi

if ! command -v xvfb-run > /dev/null; then
  echo "xvfb-run is missing (Debian package xvfb): screenshot test skipped"
  exit 77
fi
rm -rf "$out"
mkdir -p "$out/data"
# Software drawing: a virtual display has no GPU. OpenAL's wave device records the
# sound. The saved progress stays inside the output folder.
printf '[general]\ndrivers=wave\n[wave]\nfile=%s\n' "$out/sound.wav" > "$out/openal.conf"
status=0
GAME_DATA_DIR="$out/data" SDL_RENDER_DRIVER=software ALSOFT_CONF="$out/openal.conf" \
  xvfb-run -a -s "-screen 0 1280x720x24" \
  "$game" --windowed "${debug[@]}" --content "$content" --scene "$scene" --replay "$replay" \
          --frames "$((last + 1))" --screenshot "$out/shot.png" \
          --screenshot-frame "$first" --screenshot-frame "$last" --trace-object "$object" \
  > "$out/log.txt" 2> "$out/errors.txt" || status=$?
grep -E "^(Screenshot|Trace|Overlay|No sound|Resolution)" "$out/log.txt" || true
if [ "$status" -ne 0 ]; then
  echo "the game exited with status $status:"
  cat "$out/errors.txt"
  exit 1
fi
"$checker" ${debug[@]:+--overlay} "$out/log.txt" "$out/sound.wav"
