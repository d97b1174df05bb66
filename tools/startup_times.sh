#!/usr/bin/env bash
# Starts the game straight into each scene RUNS times on one virtual display and prints
# the median (and the range) of every start-up moment --stats reports, in seconds from
# the program's start.
#   tools/startup_times.sh GAME[,GAME...] CONTENT RUNS SCENE...
# Several games (e.g. an older build) take turns run by run, so they share the
# machine's ups and downs. The game draws with whatever renderer SDL picks on the
# display (without a GPU, Mesa's software rasteriser). The display's size:
# STARTUP_SCREEN (1280x720); more game options: STARTUP_ARGS (e.g. "--windowed").
set -euo pipefail
IFS=, read -r -a games <<< "$1"
content=$2 runs=$3
shift 3
screen=${STARTUP_SCREEN:-1280x720}
if ! command -v Xvfb > /dev/null; then
  echo "Xvfb is missing (Debian package xvfb)"
  exit 77
fi
display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 "${screen}x24" -nolisten tcp > /dev/null 2>&1 &
server=$!
data=$(mktemp -d)
trap 'kill "$server" 2> /dev/null || true; rm -rf "$data"' EXIT
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X${display#:}" ] && break
  sleep 0.1
done
for scene in "$@"; do
  for _ in $(seq "$runs"); do
    for game in "${games[@]}"; do
      # shellcheck disable=SC2086
      line=$(DISPLAY=$display GAME_DATA_DIR=$data SDL_AUDIODRIVER=dummy \
        "$game" --content "$content" --scene "$scene" --frames 2 --stats ${STARTUP_ARGS:-} 2> /dev/null |
        grep '^Start-up:' || echo "Start-up: failed")
      echo "$game|$line"
    done
  done | python3 -c '
import re, statistics, sys
scene, games = sys.argv[1], sys.argv[2:]
moments = {g: {} for g in games}
for line in sys.stdin:
    game, _, rest = line.partition("|")
    for name, seconds in re.findall(r"([a-z][a-z ]*[a-z]) ([0-9.]+) s", rest):
        moments[game].setdefault(name, []).append(float(seconds))
for game in games:
    parts = [f"{n} {statistics.median(v):.3f} ({min(v):.3f}-{max(v):.3f})" for n, v in moments[game].items()]
    label = scene if len(games) == 1 else f"{scene} {game}"
    print(f"{label:10} " + ", ".join(parts))
' "$scene" "${games[@]}"
done
