#!/bin/sh
# What an install puts on disk: the stripped program and the assets folder.
#   bench/installed_size.sh BUILD_DIR
set -eu
build=$1
work=$(mktemp -d)
cp "$build/app/pinwheel" "$work/pinwheel"
strip "$work/pinwheel"
echo "program (stripped): $(du -k "$work/pinwheel" | cut -f1) KiB"
echo "assets:             $(du -sk "$build/assets" | cut -f1) KiB"
echo "total:              $(( $(du -k "$work/pinwheel" | cut -f1) + $(du -sk "$build/assets" | cut -f1) )) KiB"
rm -rf "$work"
