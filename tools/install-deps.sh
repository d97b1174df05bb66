#!/usr/bin/env bash
# Installs what building, running and testing the game needs on Debian 12.
# Idempotent: installs only missing packages and runs apt-get update at most once.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libbox2d-dev libopenal-dev libstb-dev nlohmann-json3-dev
  libtheora-dev libogg-dev libvorbis-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool
  python3 python3-fonttools
  tiled
  clang-format
  desktop-file-utils appstream
)
if [ "${WITH_SANITIZE:-0}" = 1 ]; then
  packages+=(clang libclang-rt-14-dev llvm)
fi
if [ "${WITH_WEB:-0}" = 1 ]; then
  packages+=(emscripten node-acorn nodejs npm chromium dpkg-dev)
fi

missing=()
for p in "${packages[@]}"; do
  # A node from another packager already brings its own npm (and conflicts with Debian's).
  if [ "$p" = npm ] && command -v npm >/dev/null; then continue; fi
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"
  elif command -v sudo >/dev/null; then sudo "$@"
  else echo "install-deps: need root or sudo to install: ${missing[*]}" >&2; exit 1
  fi
}
echo "Installing: ${missing[*]}"
# One update per run; when the mirror is out of reach the lists at hand may still do.
as_root apt-get update || echo "install-deps: apt-get update failed; trying the package lists at hand" >&2
as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
