#!/usr/bin/env bash
# Builds the Debian package from a finished build and checks it as a user would meet it:
#   package_test.sh BUILD_DIR APP_ID INPUT_SCRIPT WORK_DIR
# its files (programs, content, desktop entry, metainfo, hicolor icons), its dependencies on the
# runtime libraries, valid desktop entry and metainfo, and the packaged runner playing
# the sample scene from the folder the package is unpacked into.
set -euo pipefail
build=$1 id=$2 script=$3 work=$4
rm -rf "$work"
mkdir -p "$work"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log" >&2
  exit 1
}
deb=$(ls "$work"/*.deb)
fail() { echo "package_test: $(basename "$deb"): $*" >&2; exit 1; }
# Width and height from a PNG's header; 0 0 for anything else.
png_size() {
  python3 - "$1" <<'PY'
import struct, sys
with open(sys.argv[1], 'rb') as f:
    head = f.read(24)
print(*(struct.unpack('>II', head[16:24]) if head[:8] == b'\x89PNG\r\n\x1a\n' else (0, 0)))
PY
}

files=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for f in ./usr/bin/platformer ./usr/bin/platformer-runner ./usr/share/platformer/content/project.json \
         "./usr/share/applications/$id.desktop" "./usr/share/metainfo/$id.metainfo.xml"; do
  grep -qxF "$f" <<<"$files" || fail "no $f in the package"
done

# The desktop menu shows the icon the entry names, from the hicolor theme: the small sizes
# menus and panels ask for up to the 256 px one of software centres, each a PNG of the
# size its folder says.
icons=$(grep -E "^\./usr/share/icons/hicolor/[0-9]+x[0-9]+/apps/$id\.png$" <<<"$files" || true)
for size in 16 24 32 48 64 128 256; do
  grep -q "/${size}x${size}/" <<<"$icons" || fail "no ${size}x${size} hicolor icon named $id.png (icons: ${icons:-none})"
done

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libopenal1 libbox2d; do
  grep -q "$lib" <<<"$depends" || fail "does not depend on $lib (Depends: $depends)"
done

root=$work/root
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/$id.desktop"
grep -qxF "Icon=$id" "$root/usr/share/applications/$id.desktop" || fail "the desktop entry does not name the icon $id"
for icon in $icons; do
  size=$(sed -E 's|.*/([0-9]+)x[0-9]+/apps/.*|\1|' <<<"$icon")
  read -r w h < <(png_size "$root/$icon")
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "$icon is ${w}x${h}, not ${size}x${size}"
done
appstreamcli validate --no-net --explain "$root/usr/share/metainfo/$id.metainfo.xml" >"$work/appstream.log" 2>&1 || {
  cat "$work/appstream.log" >&2
  fail "metainfo does not validate"
}

mkdir -p "$work/elsewhere"
cd "$work/elsewhere"
out=$("$root/usr/bin/platformer-runner" --scene Sample --frames 300 --input "$script")
grep -q "Ran 300 frames of Sample" <<<"$out" || fail "the packaged runner did not play the sample scene: $out"
echo "$(basename "$deb"): $(wc -l <<<"$files") entries; Depends: $depends"
