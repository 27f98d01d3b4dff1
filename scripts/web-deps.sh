#!/usr/bin/env bash
# Builds, with Emscripten, the libraries the web build links that Emscripten
# itself does not provide: SDL 2 (its Emscripten back end: WebGL, Web Audio,
# touch), FreeType and SDL_ttf, SDL_mixer (WAV only), Bullet, SQLite and
# libsodium. Each comes from its Debian source package (apt-get source, with
# the system's own Debian archives as deb-src, kept in a private apt folder
# so the system's apt setup is left alone). The header-only libraries (GLM,
# nlohmann-json, stb, fmt) are the installed -dev packages' headers.
#
#   scripts/web-deps.sh DIR     builds into DIR/prefix; quick when done
set -euo pipefail
out=$(mkdir -p "$1" && cd "$1" && pwd)
prefix="$out/prefix"
src="$out/src"
apt="$out/apt"
jobs=$(nproc 2>/dev/null || echo 2)
export NODE_PATH=/usr/share/nodejs   # Emscripten's JS tools need Debian's acorn
mkdir -p "$prefix/include" "$prefix/lib/pkgconfig" "$src" "$out/stamps"

# ---- Debian source packages, through a private apt folder ---------------------
aptget() {
  apt-get -q -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt/parts" \
    -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache" -o Debug::NoLocking=1 "$@"
}
fetch_sources() {
  [ -f "$out/stamps/sources" ] && return
  mkdir -p "$apt/parts" "$apt/lists/partial" "$apt/cache/archives/partial"
  # The Debian archives this system installs from, as source archives.
  : >"$apt/parts/debian-src.sources"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /debian-archive-keyring/ { sub(/(^|\n)Types: deb(\n|$)/, "\nTypes: deb-src\n"); print }' "$f" \
      >>"$apt/parts/debian-src.sources"
  done
  if [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"$apt/parts/debian-src.list" || true
  fi
  aptget update >"$out/apt-update.log" 2>&1 || { cat "$out/apt-update.log" >&2; exit 1; }
  (cd "$src" && aptget source libsdl2 libsdl2-ttf libsdl2-mixer freetype bullet sqlite3 libsodium \
     >"$out/apt-source.log" 2>&1) || { cat "$out/apt-source.log" >&2; exit 1; }
  touch "$out/stamps/sources"
}
srcdir() { find "$src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | sort | tail -1; }

# build NAME FUNCTION: runs FUNCTION once, logging to DIR/NAME.log.
build() {
  local name=$1
  [ -f "$out/stamps/$name" ] && return
  echo "web-deps: building $name"
  if ! "$2" >"$out/$name.log" 2>&1; then
    tail -40 "$out/$name.log" >&2
    echo "web-deps: $name failed (the whole log: $out/$name.log)" >&2
    exit 1
  fi
  touch "$out/stamps/$name"
}
emcmake_build() {  # SOURCE BUILD [cmake options...]
  local s=$1 b=$2
  shift 2
  emcmake cmake -S "$s" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@"
  cmake --build "$b" -j "$jobs"
  cmake --install "$b"
}

sdl2() {
  emcmake_build "$(srcdir libsdl2)" "$out/b/sdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
}
freetype() {
  emcmake_build "$(srcdir freetype)" "$out/b/freetype" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
sdl2_ttf() {
  emcmake_build "$(srcdir libsdl2-ttf)" "$out/b/sdl2-ttf" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_SAMPLES=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2"
}
sdl2_mixer() {
  # The game's clips are WAV: every other codec is left out.
  emcmake_build "$(srcdir libsdl2-mixer)" "$out/b/sdl2-mixer" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_WAVPACK=OFF \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2"
}
bullet() {
  emcmake_build "$(srcdir bullet)" "$out/b/bullet" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
    -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON -DINSTALL_CMAKE_FILES=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
    -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF
}
sqlite3() {
  # The amalgamation is made on this machine (tclsh, cc), then compiled for the web.
  local s b
  s=$(srcdir sqlite3)
  b="$out/b/sqlite3"
  mkdir -p "$b"
  (cd "$b" && "$s/configure" --disable-tcl >/dev/null && make sqlite3.c sqlite3.h)
  # One page, one connection: exclusive locking keeps the WAL's index in
  # memory (no -shm file to map), and a small checkpoint interval keeps the
  # -wal file, copied to the browser's storage after each save, small.
  emcc -O2 -c "$b/sqlite3.c" -o "$b/sqlite3.o" -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 \
    -DSQLITE_DEFAULT_LOCKING_MODE=1 -DSQLITE_DEFAULT_WAL_AUTOCHECKPOINT=64
  emar rcs "$prefix/lib/libsqlite3.a" "$b/sqlite3.o"
  cp "$b/sqlite3.h" "$s/src/sqlite3ext.h" "$prefix/include/"
  cat >"$prefix/lib/pkgconfig/sqlite3.pc" <<EOF
prefix=$prefix
Name: SQLite
Description: SQL database engine (built for the web)
Version: $(cat "$s/VERSION")
Libs: -L\${prefix}/lib -lsqlite3
Cflags: -I\${prefix}/include
EOF
}
libsodium() {
  local s
  s=$(srcdir libsodium)
  rm -rf "$out/b/libsodium" && cp -r "$s" "$out/b/libsodium"
  cd "$out/b/libsodium"
  autoreconf -fi
  emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$prefix" --disable-shared --enable-static --without-pthreads --disable-ssp \
    --disable-asm --disable-pie CFLAGS="-O2"
  emmake make -j "$jobs" install
}

fetch_sources
mkdir -p "$out/b"
build sdl2 sdl2
build freetype freetype
build sdl2-ttf sdl2_ttf
build sdl2-mixer sdl2_mixer
build bullet bullet
build sqlite3 sqlite3
build libsodium libsodium
echo "web-deps: all built in $prefix"
