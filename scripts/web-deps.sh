#!/usr/bin/env bash
# Builds, with Emscripten, the libraries the web build links that Emscripten
# itself does not provide: SDL 2 (its Emscripten back end: WebGL, Web Audio,
# touch), FreeType and SDL_ttf, SDL_mixer (WAV only), Bullet, SQLite and
# libsodium, and fmt's compiled part. Each comes from its Debian source
# package (apt-get source, with the system's own Debian archives as deb-src,
# kept in a private apt folder so the system's apt setup is left alone) and
# is compiled by one CMake project, scripts/web-libs. The header-only libraries (GLM, nlohmann-json,
# stb) and fmt's headers are the installed -dev packages'.
#
#   scripts/web-deps.sh DIR     builds into DIR/prefix; quick when done
set -euo pipefail
out=$(mkdir -p "$1" && cd "$1" && pwd)
prefix="$out/prefix"
src="$out/src"
apt="$out/apt"
jobs=$(nproc 2>/dev/null || echo 2)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export NODE_PATH=/usr/share/nodejs   # Emscripten's JS tools need Debian's acorn
mkdir -p "$prefix/include" "$prefix/lib/pkgconfig" "$src" "$out/stamps"

srcdir() { find "$src/" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | sort | tail -1; }

# ---- Debian source packages, through a private apt folder ---------------------
aptget() {
  apt-get -q -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt/parts" \
    -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache" -o Debug::NoLocking=1 "$@"
}
sources=(libsdl2 libsdl2-ttf libsdl2-mixer freetype bullet sqlite3 libsodium fmtlib)
fetch_sources() {
  local missing=() p
  for p in "${sources[@]}"; do [ -n "$(srcdir "$p")" ] || missing+=("$p"); done
  [ ${#missing[@]} -eq 0 ] && return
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
  (cd "$src" && aptget source "${missing[@]}" >"$out/apt-source.log" 2>&1) ||
    { cat "$out/apt-source.log" >&2; exit 1; }
}

# step NAME FUNCTION [again]: runs FUNCTION, logging to DIR/NAME.log; once,
# unless "again" (a build that knows by itself what is left to do).
step() {
  local name=$1
  [ "${3:-}" != again ] && [ -f "$out/stamps/$name" ] && return
  local start=$SECONDS
  if ! "$2" >"$out/$name.log" 2>&1; then
    tail -40 "$out/$name.log" >&2
    echo "web-deps: $name failed (the whole log: $out/$name.log)" >&2
    exit 1
  fi
  touch "$out/stamps/$name"
  echo "web-deps: $name took $((SECONDS - start)) s"
}

sqlite_amalgamation() {
  # SQLite's one-file form is made on this machine (tclsh, cc) from the
  # source tree; scripts/web-libs compiles it for the web.
  local b="$out/b/sqlite3"
  mkdir -p "$b"
  (cd "$b" && "$(srcdir sqlite3)/configure" --disable-tcl >/dev/null && make sqlite3.c sqlite3.h)
}
libraries() {
  # (Run under "if !", where set -e does not hold: each step says when it fails.)
  [ -f "$out/b/libs/build.ninja" ] || { rm -rf "$prefix" && mkdir -p "$prefix"; } || return
  emcmake cmake -S "$here/web-libs" -B "$out/b/libs" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL2_SRC="$(srcdir libsdl2)" -DFREETYPE_SRC="$(srcdir freetype)" \
    -DSDL2_TTF_SRC="$(srcdir libsdl2-ttf)" -DSDL2_MIXER_SRC="$(srcdir libsdl2-mixer)" \
    -DBULLET_SRC="$(srcdir bullet)" -DSODIUM_SRC="$(srcdir libsodium)" -DSQLITE_AMALGAMATION="$out/b/sqlite3" \
    -DFMT_SRC="$(srcdir fmtlib)" || return
  cmake --build "$out/b/libs" -j "$jobs" || return
  cmake --install "$out/b/libs"
}

fetch_sources
mkdir -p "$out/b"
step sqlite-amalgamation sqlite_amalgamation
step libraries libraries again
echo "web-deps: all built in $prefix"
