#!/bin/sh
# Headless simulation speed over the whole game: the bot plays all 180 levels
# under their fixed seeds; prints the game seconds played, the wall seconds
# and the ratio (times real time), and the same over the program's own CPU
# time (user + system), which a busy machine inflates less than the wall.
#   bench/sim_all_levels.sh PINWHEEL
set -eu
bin=$1
data=$(mktemp -d)
log=$(mktemp)
start=$(date +%s.%N)
"$bin" --headless --autoplay --all-levels --mute --data "$data" >"$log" 2>&1 || true
end=$(date +%s.%N)
# The children's user and system times: the second line of `times` (run in
# this shell, not in a pipeline's).
times >"$log.times"
cpu=$(sed -n 2p "$log.times" | awk '{ split($1, u, "m"); split($2, s, "m"); printf "%.2f", u[1] * 60 + u[2] + s[1] * 60 + s[2] }')
tail -n 1 "$log"
awk -v start="$start" -v end="$end" -v cpu="$cpu" '/ s played/ { played += $(NF-2) }
    END { wall = end - start
          printf "%.1f game s in %.2f wall s: %.0f x real time\n", played, wall, played / wall
          printf "%.1f game s in %.2f CPU s: %.0f x real time\n", played, cpu, played / cpu }' "$log"
rm -rf "$data" "$log" "$log.times"
