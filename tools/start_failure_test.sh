#!/usr/bin/env bash
# A game started from a desktop menu has no terminal: with --show-errors (the desktop
# entry's choice) a failure to start is said in a message box as well as on stderr.
#   tools/start_failure_test.sh GAME OUTDIR
# Without a display the box cannot show: the game must still say why and end at once.
# Under a virtual display the box must appear, name the problem and close on Enter.
# Exits 77 (skipped) when xvfb-run or xdotool is missing.
set -euo pipefail
game=$1 out=$2
rm -rf "$out"
mkdir -p "$out/empty"
fail() { echo "start_failure_test: $*" >&2; exit 1; }

status=0
env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$game" --show-errors --content "$out/empty" \
  > /dev/null 2> "$out/headless.txt" || status=$?
[ "$status" -eq 69 ] || fail "without a display: exit status $status, expected 69: $(cat "$out/headless.txt")"
grep -q "no display to open a window on" "$out/headless.txt" || fail "without a display, no reason given"

for tool in xvfb-run xdotool; do
  command -v $tool > /dev/null || { echo "$tool is missing: the message box is not checked"; exit 77; }
done
cat > "$out/in-display.sh" <<'SH'
#!/usr/bin/env bash
# Inside the virtual display: start the game, find its box, press Enter on it.
set -u
game=$1 out=$2
SDL_RENDER_DRIVER=software GAME_DATA_DIR="$out/data" "$game" --show-errors --windowed --content "$out/empty" \
  > /dev/null 2> "$out/errors.txt" &
pid=$!
box=""
for _ in $(seq 100); do
  # By its title (SDL names the box only in the form xdotool's --name search misses).
  for w in $(xdotool search --onlyvisible --class "" 2>/dev/null); do
    [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "Platformer could not start" ] && box=$w
  done
  [ -n "$box" ] && break
  kill -0 $pid 2>/dev/null || break
  sleep 0.1
done
if [ -z "$box" ]; then
  kill $pid 2>/dev/null
  echo "no box" > "$out/result.txt"
  exit 0
fi
xdotool windowfocus --sync "$box" 2>/dev/null
xdotool key --window "$box" Return
for _ in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $pid 2>/dev/null; then
  kill $pid
  echo "the box did not close on Enter" > "$out/result.txt"
  exit 0
fi
wait $pid
echo "closed $?" > "$out/result.txt"
SH
chmod +x "$out/in-display.sh"
xvfb-run -a -s "-screen 0 1280x720x24" "$out/in-display.sh" "$game" "$out"
result=$(cat "$out/result.txt")
[ "$result" = "closed 2" ] || fail "message box: $result; stderr: $(cat "$out/errors.txt")"
grep -q "project.json: no scenes to play" "$out/errors.txt" || fail "stderr does not name the problem: $(cat "$out/errors.txt")"
echo "the box showed the problem and closed on Enter; without a display the game said why"
