#!/bin/sh
# The window's figures, measured as a player meets them: the client of the optimised build in a
# window under Xvfb against the sandbox (scripts/sandbox.sh --home), three runs of each road, the
# median of each figure printed beside its baseline, the game's own frame loop (30 frames a
# second run, whatever is shown).
#   login      the login road alone, whose frames the other two roads' figures leave out
#   home       the login road, then 20 s on the home screen
#   popups     the login road, then the bag opened and closed by the back key ten times
#   screenshot the login road and the client's --screenshot of the home screen: in the window
#              (what it shows, written as a PNG), and without one (drawn, then written)
# Usage: scripts/window_figures.sh [BUILD_DIR]   (default build/release; Xvfb must be installed)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
[ -x "$build/src/main/vermilion" ] || { echo "window_figures: no client in $build (make play builds it)" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "window_figures: Xvfb is not installed" >&2; exit 2; }
work=$(mktemp -d)
display=:$((90 + $$ % 100))
Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT INT TERM
sleep 1

printf 'wait 1\n' > "$work/login.txt"
printf 'wait 20s\n' > "$work/home.txt"
: > "$work/popups.txt"
for i in 1 2 3 4 5 6 7 8 9 10; do
    printf 'waitidle UIRoot\ntap UIRoot/BaseUIPanel(Clone)/Bottom/Offset/ButtonBag\nwaitfor UIRoot/PopupCanvas/PackPopup(Clone) 5\nwaitidle UIRoot\nkey back\nwait 3\n' >> "$work/popups.txt"
done

# One run of a road in the window: "<frames run> <frames shown>".
run() {
    DISPLAY=$display "$root/scripts/sandbox.sh" --build "$build" --home "$work/$1.txt" -- --window \
        > "$work/out.txt" 2>&1 || { echo "window_figures: the $1 road failed (see below)" >&2; cat "$work/out.txt" >&2; exit 1; }
    ran=$(sed -n 's/^ran \([0-9]*\) frames.*/\1/p' "$work/out.txt")
    shown=$(sed -n 's/^window: \([0-9]*\) frames shown/\1/p' "$work/out.txt")
    echo "$ran $shown"
}
median() { sort -n | sed -n 2p; }

for road in login home popups; do
    for i in 1 2 3; do run "$road"; done > "$work/$road.runs"
done
for road in home popups; do
    # Each run less the login's median: the road's own frames, run and shown.
    lr=$(cut -d' ' -f1 "$work/login.runs" | median)
    ls=$(cut -d' ' -f2 "$work/login.runs" | median)
    ran=$(cut -d' ' -f1 "$work/$road.runs" | awk -v l="$lr" '{print $1 - l}' | median)
    shown=$(cut -d' ' -f2 "$work/$road.runs" | awk -v l="$ls" '{print $1 - l}' | median)
    awk -v r="$ran" -v s="$shown" -v n="$road" 'BEGIN {
        printf "%s: %d of %d frames shown, %.1f a second (the frame loop: 30 a second), %d %%\n",
               n, s, r, s * 30 / r, s * 100 / r }'
done
# The screenshot as a player takes it, of what the window shows, and as the client without a
# window takes it, drawing the frame afresh (the run's first drawing).
shot() {
    for i in 1 2 3; do
        DISPLAY=$display "$root/scripts/sandbox.sh" --build "$build" --home "$work/login.txt" -- "$@" \
            --screenshot "$work/home.png" | sed -n 's/^screenshot: .* (\([0-9.]*\) ms)$/\1/p'
    done | sort -n | sed -n 2p
}
shot --window | awk '{ printf "screenshot: the home screen in the window written in %s ms (median of three)\n", $1 }'
shot | awk '{ printf "screenshot without a window: the home screen drawn and written in %s ms (median of three)\n", $1 }'
