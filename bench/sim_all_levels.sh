#!/bin/sh
# Headless simulation speed over the whole game: the bot plays all 180 levels
# under their fixed seeds; prints the game seconds played, the wall seconds
# and the ratio (times real time).
#   bench/sim_all_levels.sh PINWHEEL
set -eu
bin=$1
data=$(mktemp -d)
log=$(mktemp)
start=$(date +%s.%N)
"$bin" --headless --autoplay --all-levels --mute --data "$data" >"$log" 2>&1 || true
end=$(date +%s.%N)
tail -n 1 "$log"
awk -v start="$start" -v end="$end" '/ s played/ { played += $(NF-2) }
    END { wall = end - start; printf "%.1f game s in %.2f wall s: %.0f x real time\n", played, wall, played / wall }' "$log"
rm -rf "$data" "$log"
