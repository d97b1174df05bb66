#!/usr/bin/env bash
# Builds the game for the web into web-build/site/ (index.html, .js, .wasm, content).
#
#   ./tools/build-web.sh            # then: python3 -m http.server -d web-build/site 8000
#
# Installs Emscripten and friends from Debian (WITH_WEB=1 tools/install-deps.sh),
# builds SDL2, Box2D and the film codecs (libogg, libvorbis, libtheora) from Debian's
# source packages with emcmake into a prefix that later runs reuse ($WEB_DEPS_DIR, default .web-deps/), then builds the game with em++.
# Everything works offline apart from Debian's archive.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
deps=${WEB_DEPS_DIR:-$root/.web-deps}
out=${WEB_BUILD_DIR:-$root/web-build}
jobs=${WEB_JOBS:-2}
# Debian's emcc finds its JavaScript helpers (acorn) only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs

WITH_WEB=1 ./tools/install-deps.sh

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

# Source lines for the same archive the machine installs from.
add_source_archive() {
  local list=/etc/apt/sources.list.d/platformer-web-src
  if grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then return; fi
  echo "Adding deb-src entries for the machine's Debian archive"
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    # Copy the stanzas that hold binary packages, as source stanzas.
    awk 'BEGIN { RS=""; ORS="\n\n" } /(^|\n)Types:[^\n]*deb([ \n]|$)/ {
           sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f"
  done | as_root tee "$list.sources" >/dev/null
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list | as_root tee "$list.list" >/dev/null
  fi
  as_root apt-get update
}

# Bump when the recipe below changes, so old prefixes are rebuilt.
recipe=1
prefix=$deps/prefix
if [ "$(cat "$prefix/.recipe" 2>/dev/null)" != "$recipe" ]; then
  add_source_archive
  rm -rf "$deps"
  mkdir -p "$deps/src" "$prefix/include"
  (cd "$deps/src" && apt-get source libsdl2 box2d)
  sdl_src=$(find "$deps/src" -maxdepth 1 -type d -name 'libsdl2-*' | head -1)
  box2d_src=$(find "$deps/src" -maxdepth 1 -type d -name 'box2d-*' | head -1)

  emcmake cmake -S "$sdl_src" -B "$deps/build/sdl2" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  cmake --build "$deps/build/sdl2" -j"$jobs"
  cmake --install "$deps/build/sdl2"

  emcmake cmake -S "$box2d_src" -B "$deps/build/box2d" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
    -DBOX2D_BUILD_DOCS=OFF -DBUILD_SHARED_LIBS=OFF
  cmake --build "$deps/build/box2d" -j"$jobs"
  cmake --install "$deps/build/box2d"

  rm -rf "$deps/build"
  echo "$recipe" >"$prefix/.recipe"
fi

# The film codecs (Ogg, Vorbis, the Theora decoder), kept apart so adding them did not
# rebuild the rest. Bump when this recipe changes.
codecs=1
if [ "$(cat "$prefix/.codecs" 2>/dev/null)" != "$codecs" ]; then
  add_source_archive
  rm -rf "$deps/src/codecs" "$deps/build"
  mkdir -p "$deps/src/codecs"
  (cd "$deps/src/codecs" && apt-get source libogg libvorbis libtheora)
  ogg_src=$(find "$deps/src/codecs" -maxdepth 1 -type d -name 'libogg-*' | head -1)
  vorbis_src=$(find "$deps/src/codecs" -maxdepth 1 -type d -name 'libvorbis-*' | head -1)
  theora_src=$(find "$deps/src/codecs" -maxdepth 1 -type d -name 'libtheora-*' | head -1)
  # Their own build files probe the compiler in ways Emscripten's toolchain fails, and
  # the libraries are plain C: each is compiled straight into an archive.
  build_c_library() {  # name source-dir include-dirs... -- sources...
    local name=$1 dir=$2 includes=()
    shift 2
    while [ "$1" != -- ]; do includes+=("-I$1"); shift; done
    shift
    local out=$deps/build/$name
    mkdir -p "$out"
    printf '%s\n' "$@" | xargs -P "$jobs" -I{} emcc -O2 "${includes[@]}" -c "$dir/{}.c" -o "$out/{}.o"
    local objects=("${@/#/$out/}")
    emar rcs "$prefix/lib/lib$name.a" "${objects[@]/%/.o}"
  }
  mkdir -p "$prefix/lib" "$prefix/include/ogg" "$prefix/include/vorbis" "$prefix/include/theora"
  cp "$ogg_src"/include/ogg/ogg.h "$ogg_src"/include/ogg/os_types.h "$prefix/include/ogg/"
  sed -e 's/@INCLUDE_INTTYPES_H@/0/; s/@INCLUDE_STDINT_H@/1/; s/@INCLUDE_SYS_TYPES_H@/0/' \
    -e 's/@SIZE16@/int16_t/; s/@USIZE16@/uint16_t/; s/@SIZE32@/int32_t/; s/@USIZE32@/uint32_t/' \
    -e 's/@SIZE64@/int64_t/; s/@USIZE64@/uint64_t/' \
    "$ogg_src/include/ogg/config_types.h.in" >"$prefix/include/ogg/config_types.h"
  cp "$vorbis_src"/include/vorbis/*.h "$prefix/include/vorbis/"
  cp "$theora_src"/include/theora/*.h "$prefix/include/theora/"
  build_c_library ogg "$ogg_src/src" "$prefix/include" -- bitwise framing
  build_c_library vorbis "$vorbis_src/lib" "$vorbis_src/lib" "$prefix/include" -- mdct smallft block envelope \
    window lsp lpc analysis synthesis psy info floor1 floor0 res0 mapping0 registry codebook sharedbook lookup bitrate
  build_c_library theoradec "$theora_src/lib" "$prefix/include" -- apiwrapper bitpack decapiwrapper decinfo decode \
    dequant fragment huffdec idct info internal quant state
  rm -rf "$deps/build" "$deps/src/codecs"
  echo "$codecs" >"$prefix/.codecs"
fi
# Header-only libraries come from the Debian packages as they are (cheap, so always
# refreshed); the CMake package files locate the headers relative to themselves.
mkdir -p "$prefix/share/cmake"
cp -r /usr/include/nlohmann "$prefix/include/"
cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
cp -r /usr/include/stb "$prefix/include/"
echo "Web dependencies in $prefix"

# The game. Only the page's target is built (the desktop binaries mean nothing here).
build=$out/cmake
emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DWEB=ON -DWEB_PREFIX="$prefix" \
  -DBUILD_TESTING=OFF -DBUILD_BENCHMARKS=OFF -DWARNINGS_AS_ERRORS="${WARNINGS_AS_ERRORS:-OFF}"
cmake --build "$build" -j"$jobs" --target platformer-web

site=$out/site
rm -rf "$site"
mkdir -p "$site"
cp web/index.html web/manifest.webmanifest "$site/"
cp -r web/icons "$site/"
cp "$build"/site/platformer.{js,wasm,data} "$site/"
# The offline cache is named after what it holds, so every change of the game renews it.
version=$(cat "$site"/index.html "$site"/platformer.{js,wasm,data} | sha256sum | cut -c1-16)
sed "s/@VERSION@/$version/" web/sw.js > "$site/sw.js"
echo "Web build in $site:"
for f in "$site"/*; do
  printf '  %-16s %9d bytes, %9d gzipped\n' "$(basename "$f")" "$(stat -c %s "$f")" "$(gzip -9c "$f" | wc -c)"
done

# The release archive: the site in a versioned folder, with how to serve it and the
# screenshot that the desktop metainfo shows from the site's address.
project_version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=platformer-web-$project_version
release=$out/release
rm -rf "$release"
mkdir -p "$release/$name"
cp -r "$site"/. "$release/$name/"
cp web/SERVING.md "$release/$name/README.md"
cp docs/screenshot-level1.png "$release/$name/"
rm -f "$out"/platformer-web-*.zip
(cd "$release" && cmake -E tar cf "$out/$name.zip" --format=zip "$name")
echo "Release archive: $out/$name.zip ($(stat -c %s "$out/$name.zip") bytes)"
