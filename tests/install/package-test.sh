#!/usr/bin/env bash
# Builds the Debian package from a Release build, as scripts/package does
# but into a temporary folder, and checks it as a packager would: only
# runtime libraries among its dependencies (no -dev package), the program,
# assets, desktop entry, metainfo, manual page and icons under /usr, and the
# packaged program, unpacked, runs on its own assets.
#   package-test.sh RELEASE_BUILD_DIR
# Exits 77 (skipped) when that folder holds no Release build of the game.
set -euo pipefail
release=$1
if [ ! -x "$release/app/pinwheel" ] || [ ! -f "$release/CPackConfig.cmake" ] ||
   ! grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' "$release/CMakeCache.txt" 2>/dev/null; then
  echo "package test: no Release build in $release (scripts/test makes one); skipped"
  exit 77
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/pinwheel-package-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "package test: $*" >&2; exit 1; }

cmake --build "$release" --target pinwheel assets manual >/dev/null
(cd "$release" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$work"/pinwheel_*.deb 2>/dev/null | head -n1)
[ -n "$deb" ] || fail "cpack made no .deb"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libbullet libsqlite3-0 libsodium libcurl4 fonts-dejavu-core; do
  grep -q "$lib" <<<"$depends" || fail "the package does not depend on $lib"
done
if grep -qE -- '-dev\b' <<<"$depends"; then fail "a -dev package among the dependencies"; fi

dpkg-deb -c "$deb" | awk '{print $NF}' >"$work/files.txt"
for f in ./usr/bin/pinwheel ./usr/share/pinwheel/levels/Level180.json \
         ./usr/share/applications/io.github.pinwheel.Pinwheel.desktop \
         ./usr/share/metainfo/io.github.pinwheel.Pinwheel.metainfo.xml \
         ./usr/share/icons/hicolor/512x512/apps/pinwheel.png; do
  grep -qxF "$f" "$work/files.txt" || fail "the package lacks $f"
done
grep -qxF ./usr/share/man/man6/pinwheel.6.gz "$work/files.txt" || fail "the package lacks the compressed manual page"

# The packaged program, unpacked anywhere, finds its assets beside itself.
dpkg-deb -x "$deb" "$work/root"
unset PINWHEEL_ASSETS
"$work/root/usr/bin/pinwheel" --check-levels --headless --data "$work/data" >"$work/check.txt" 2>&1 \
  || { cat "$work/check.txt" >&2; fail "the packaged program's --check-levels failed"; }
grep -q "all levels pass" "$work/check.txt" || fail "the packaged program's levels did not pass"
echo "package test: passed ($(basename "$deb"), $(du -k "$deb" | cut -f1) KiB)"
