#!/usr/bin/env bash
# The player's full-screen choice (on for a new player) holds from the first frame: the
# game started straight into a level, with neither --windowed nor --fullscreen, covers the
# whole display instead of opening in a window of its default shape.
#   tools/full_screen_setting_test.sh GAME CONTENT OUTDIR
# Exits 77 (skipped) when there is no xvfb-run.
set -euo pipefail
game=$1 content=$2 out=$3

if ! command -v xvfb-run > /dev/null; then
  echo "xvfb-run is missing (Debian package xvfb): full-screen setting test skipped"
  exit 77
fi
rm -rf "$out"
mkdir -p "$out/data"
# A phone-shaped display, which a 16:9 window would not fill.
display=844x390
GAME_DATA_DIR="$out/data" SDL_RENDER_DRIVER=software ALSOFT_DRIVERS=null \
  xvfb-run -a -s "-screen 0 ${display}x24" \
  "$game" --content "$content" --scene Level1 --frames 61 --screenshot "$out/shot.png" --screenshot-frame 60 \
  > "$out/log.txt" 2>&1 || { echo "the game failed:"; cat "$out/log.txt"; exit 1; }
size=$(python3 - "$out/shot.png" <<'PY'
import struct, sys
with open(sys.argv[1], 'rb') as f:
    head = f.read(24)
print('%dx%d' % (struct.unpack('>II', head[16:24]) if head[:8] == b'\x89PNG\r\n\x1a\n' else (0, 0)))
PY
)
echo "the picture is $size on a $display display"
[ "$size" = "$display" ] || { echo "full screen is on, but the game did not cover the display"; exit 1; }
