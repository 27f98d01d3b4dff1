#!/bin/sh
# The windowed rows against the peer engines: whole-process CPU and peak
# memory over 600 frames of level 136 with the bot, and start-up to the first
# frame, in interleaved rounds on one virtual display (ratios in the round).
# Needs Xvfb, love and godot3 installed (not part of the build's packages).
#   bench/peers.sh PINWHEEL [PEERS_DIR]
set -eu
bin=$(realpath "$1")
peers=${2:-$(dirname "$0")/../../shared/peers}
work=$(mktemp -d)
"$bin" --headless --autoplay --level 135 --attempts 1 --mute --data "$work/save" >/dev/null 2>&1
display=:$(( 90 + $$ % 9 ))
Xvfb "$display" -screen 0 800x1400x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb; rm -rf "$work"' EXIT
sleep 1
DISPLAY=$display "$peers/compare.py" --frames 600 --save "$work/save" "$bin"
DISPLAY=$display "$peers/compare.py" --frames 1 --save "$work/save" "$bin"
