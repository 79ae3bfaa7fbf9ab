#!/bin/sh
# Writes tests/main/screen_faults_open.txt anew from what the checks find now: every fault of the
# screen check (--check-screens, the four shards' sample states) and of every road's checks in play
# that tests/main/screen_exceptions.txt does not hold, each with what is wrong and where it was
# found. The roads run with VERMILION_SCREEN_CHECK_GO_ON=1, so that each goes on past a fault and
# its record (BUILD/screen_checks.txt) holds all it met. Run it after a change that mends or moves
# many screens, then read the difference: a line that went is a mended fault, a new line a new one.
#
# Usage: scripts/survey_open_faults.sh [BUILD] [CTEST_JOBS]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/dev}
jobs=${2:-$(nproc)}
rm -f "$build/screen_checks.txt"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$build/src/main/vermilion" --content "$root/content" --data "$out/data" --check-screens \
    --screen-exceptions "$root/tests/main/screen_exceptions.txt" --log-level error > "$out/check.txt" 2>&1 || true
VERMILION_SCREEN_CHECK_GO_ON=1 ctest --test-dir "$build" -R '^vermilion\.' -E 'screen_check|gallery' \
    -j "$jobs" > "$out/roads.txt" 2>&1 || true
python3 - "$root" "$build/screen_checks.txt" "$out/check.txt" <<'PY'
import os, re, sys
root, record, check = sys.argv[1:4]
reasons = {
    "covered": "a control whose touch reaches another object",
    "tap-through": "a popup that lets a tap through to the screen below",
    "unclipped": "a list item drawn outside its list's clip",
    "overlap": "a text over another text, under a control or past the edge",
    "blank": "a control with neither a caption nor an icon",
    "text": "a text that shows markup, a placeholder, a key or a glyph the font lacks",
    "back-key": "a screen whose back key asks whether to leave the game",
}
def reason(fault, where):
    kind = fault.split(":", 1)[0]
    if kind == "illegible":
        what = ("the text lies under a sprite of its own panel drawn above it" if " is drawn under " in fault
                else "the text's colour does not stand out from the picture under it")
    else:
        what = reasons.get(kind, "a fault of the screen check")
    return what + ", " + where
found = {}
for line in open(check, encoding="utf-8"):
    m = re.match(r"^(?:fault|open): ([^:]+): (.*)$", line.rstrip("\n"))
    if m:
        found.setdefault((m.group(1), m.group(2)), "in the screen's sample state (--check-screens)")
if os.path.exists(record):
    for line in open(record, encoding="utf-8"):
        m = re.match(r"^fault (?:new|open) (\S+) \| (.*)$", line.rstrip("\n"))
        if m:
            found.setdefault((m.group(1), m.group(2)), "in a state a road opens (the roads' checks in play)")
path = os.path.join(root, "tests", "main", "screen_faults_open.txt")
head = [l for l in open(path, encoding="utf-8") if l.startswith("#")]
with open(path, "w", encoding="utf-8") as f:
    f.writelines(head)
    for (screen, fault) in sorted(found):
        f.write(f"{screen} | {fault} | {reason(fault, found[(screen, fault)])}\n")
print(f"survey: {len(found)} open faults written to {path}")
PY
