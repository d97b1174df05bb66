#!/usr/bin/env bash
# Builds the Debian package from a finished build and checks it as a user would meet it:
#   package_test.sh BUILD_DIR APP_ID INPUT_SCRIPT WORK_DIR
# its files (programs, content, desktop entry, metainfo), its dependencies on the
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

files=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for f in ./usr/bin/platformer ./usr/bin/platformer-runner ./usr/share/platformer/content/project.json \
         "./usr/share/applications/$id.desktop" "./usr/share/metainfo/$id.metainfo.xml"; do
  grep -qxF "$f" <<<"$files" || fail "no $f in the package"
done

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libopenal1 libbox2d; do
  grep -q "$lib" <<<"$depends" || fail "does not depend on $lib (Depends: $depends)"
done

root=$work/root
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/$id.desktop"
appstreamcli validate --no-net --explain "$root/usr/share/metainfo/$id.metainfo.xml" >"$work/appstream.log" 2>&1 || {
  cat "$work/appstream.log" >&2
  fail "metainfo does not validate"
}

mkdir -p "$work/elsewhere"
cd "$work/elsewhere"
out=$("$root/usr/bin/platformer-runner" --scene Sample --frames 300 --input "$script")
grep -q "Ran 300 frames of Sample" <<<"$out" || fail "the packaged runner did not play the sample scene: $out"
echo "$(basename "$deb"): $(wc -l <<<"$files") entries; Depends: $depends"
