#!/usr/bin/env bash
# A session recorded in the window replays exactly in the headless runner: the game
# plays a scene under a virtual display (its input from a script), records it, and the
# runner's log of the recording must match the game's, line for line.
#   tools/screenshot_replay_test.sh GAME RUNNER CONTENT SCENE INPUT FRAMES OUTDIR
# Exits 77 (skipped) when there is no xvfb-run.
set -euo pipefail
game=$1 runner=$2 content=$3 scene=$4 input=$5 frames=$6 out=$7

if ! command -v xvfb-run > /dev/null; then
  echo "xvfb-run is missing (Debian package xvfb): replay test skipped"
  exit 77
fi
rm -rf "$out"
mkdir -p "$out/data"
GAME_DATA_DIR="$out/data" SDL_RENDER_DRIVER=software ALSOFT_DRIVERS=null \
  xvfb-run -a -s "-screen 0 640x360x24" \
  "$game" --windowed --content "$content" --scene "$scene" --seed 7 --replay "$input" \
          --record "$out/session.txt" --frames "$frames" > "$out/game.txt" 2> "$out/errors.txt" \
  || { echo "the game failed:"; cat "$out/errors.txt"; exit 1; }
"$runner" --content "$content" --scene "$scene" --seed 7 --frames "$frames" --input "$out/session.txt" \
  > "$out/runner.txt"
# The window adds lines of its own (devices, sound, resolution); the game's lines must match.
platform='^(No sound device|The sound device|Gamepad|Gamepads|Resolution|No GPU renderer|Replay finished)'
grep -Ev "$platform" "$out/game.txt" > "$out/game-lines.txt" || true
# The runner adds its own: the route (one line a scene it loads) and the frame count.
grep -Ev '^(Ran [0-9]* frames|Scene [0-9]+ ".*" loaded$)' "$out/runner.txt" > "$out/runner-lines.txt" || true
if [ ! -s "$out/game-lines.txt" ]; then
  echo "the game wrote no lines to compare"
  exit 1
fi
if ! diff -u "$out/game-lines.txt" "$out/runner-lines.txt"; then
  echo "the recording does not replay the same in the runner"
  exit 1
fi
echo "$(wc -l < "$out/game-lines.txt") lines match: the recording replays exactly"
