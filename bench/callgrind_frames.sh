#!/bin/sh
# Instructions per frame of a fixed headless run (repeatable on a noisy
# machine): the bot plays level 136 from a saved game for 60 and for 600
# frames under callgrind; the difference over 540 frames is the steady cost
# of a frame, start-up and the first loads left out.
#   bench/callgrind_frames.sh PINWHEEL
set -eu
bin=$1
work=$(mktemp -d)
"$bin" --headless --autoplay --level 135 --attempts 1 --mute --data "$work/save" >/dev/null 2>&1
count() {
    rm -rf "$work/d"; cp -r "$work/save" "$work/d"
    valgrind --tool=callgrind --callgrind-out-file="$work/cg.$1" "$bin" --headless --autoplay --frames "$1" \
        --mute --seed 1 --data "$work/d" 2>&1 | sed -n 's/.*Collected : //p'
}
short=$(count 60)
long=$(count 600)
echo "60 frames: $short instructions; 600 frames: $long"
echo "per frame: $(( (long - short) / 540 ))"
echo "profiles: $work/cg.60 $work/cg.600 (callgrind_annotate --inclusive=yes)"
