#!/bin/sh
# The instructions of one step of the winning three-wave benchmark battle, counted by callgrind
# over a fixed number of battles: a run of 5 N battles less a run of N, over the difference of
# their steps, so that the start of the process, the configuration load and the first battle's
# allocations drop out. Two builds play the same battles, so their figures compare exactly,
# where times on a shared machine move by several per cent.
# Usage: scripts/battle_instructions.sh [BENCH [N]]
#   BENCH: build/release/bench/bench_battle_fight (built with `make bench` or
#          `cmake --build build/release --target bench_battle_fight`); N: 400 battles.
set -eu
bench=${1:-build/release/bench/bench_battle_fight}
battles=${2:-400}
command -v valgrind >/dev/null || { echo "battle_instructions: valgrind is not installed" >&2; exit 2; }
[ -x "$bench" ] || { echo "battle_instructions: no benchmark at $bench" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/vermilion-instructions.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Prints "instructions steps" of one run: only what runs inside runBattle is counted, and the
# steps are the calls of the driver's requestStep.
count() {
    VERMILION_BENCH_BATTLES=$battles valgrind --tool=callgrind --toggle-collect='*runBattle*' \
        --callgrind-out-file="$work/$1.out" "$bench" --benchmark_filter="^$1/" >/dev/null 2>&1
    total=$(callgrind_annotate "$work/$1.out" | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }')
    steps=$(callgrind_annotate --tree=calling "$work/$1.out" |
        sed -n 's/.*>   .*CFightManager::requestStep.*(\([0-9,]*\)x).*/\1/p' | head -n 1 | tr -d ,)
    [ -n "$total" ] && [ -n "$steps" ] || { echo "battle_instructions: no count in $1's run" >&2; exit 1; }
    echo "$total $steps"
}

short=$(count BM_CampaignBattleFixed)
long=$(count BM_CampaignBattleFixedLong)
set -- $short $long
awk -v t1="$1" -v s1="$2" -v t2="$3" -v s2="$4" -v n="$battles" 'BEGIN {
    printf "%.1f instructions a step (%d and %d battles: %d and %d steps)\n",
        (t2 - t1) / (s2 - s1), n, 5 * n, s1, s2 }'
