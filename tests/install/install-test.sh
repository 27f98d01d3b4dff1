#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed program
# as a packager would check it: it finds its assets from its own prefix, the
# desktop entry and the metainfo validate, every icon size is in the theme
# and the manual page is there.
#   install-test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d "${TMPDIR:-/tmp}/pinwheel-install-XXXXXX")
trap 'rm -rf "$prefix"' EXIT
fail() { echo "install test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
bin="$prefix/bin/pinwheel"
share="$prefix/share"
[ -x "$bin" ] || fail "no program at $bin"
[ -f "$share/pinwheel/levels/Level1.json" ] || fail "no levels in $share/pinwheel"
man="$share/man/man6/pinwheel.6.gz"
[ -f "$man" ] || fail "no manual page (compressed) at $man"
gzip -dc "$man" | grep -qF -- '\-\-record' || fail "the manual page lacks the flag table"
desktop="$share/applications/io.github.pinwheel.Pinwheel.desktop"
metainfo="$share/metainfo/io.github.pinwheel.Pinwheel.metainfo.xml"
desktop-file-validate "$desktop" || fail "desktop-file-validate refused $desktop"
appstreamcli validate --no-net --pedantic "$metainfo" >/dev/null || fail "appstreamcli refused $metainfo"
for size in 16 22 24 32 48 64 96 128 256 512; do
  [ -f "$share/icons/hicolor/${size}x${size}/apps/pinwheel.png" ] || fail "no ${size}x${size} icon"
done
[ ! -e "$share/pinwheel/Icon/hicolor" ] || fail "the theme icons were copied into the assets too"

# The installed program, with no hint where its assets are, run from elsewhere.
cd "$prefix"
unset PINWHEEL_ASSETS
data="$prefix/data"
"$bin" --check-levels --headless --data "$data" >"$prefix/check.txt" 2>&1 || { cat "$prefix/check.txt" >&2; fail "--check-levels failed"; }
grep -q "all levels pass" "$prefix/check.txt" || fail "--check-levels did not pass"
printf 'frames 20\ntap 360 200\nframes 40\ndump %s\n' "$prefix/state.json" >"$prefix/run.txt"
"$bin" --headless --scene GamePlayScene --data "$data" --script "$prefix/run.txt" >"$prefix/run.log" 2>&1 \
  || { cat "$prefix/run.log" >&2; fail "the scripted run failed"; }
grep -q '"scene": "GamePlayScene"' "$prefix/state.json" || fail "the scripted run did not reach the play scene"
echo "install test: passed ($prefix)"
