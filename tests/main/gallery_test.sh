#!/bin/sh
# The gallery over a few screens: their pictures and the index that names them; a template that
# logs errors while it opens has them listed beside its picture; the road pictures found in
# roads/ are listed first. A screen that shows its bundle's data opens with a sample bundle: the
# battle information shows the first battle's gate background (a painted sample download).
set -eu
build=$1
folder=$(mktemp -d "${TMPDIR:-/tmp}/vermilion-gallery-test.XXXXXX")
trap 'rm -rf "$folder"' EXIT
mkdir -p "$folder/roads"
cp "$(dirname "$0")/../../content/resources/atlases/Common.png" "$folder/roads/01_home.png"
"$build/src/main/vermilion" --content "$(dirname "$0")/../../content" --data "$folder/data" \
    --gallery "$folder" --gallery-only panels/Pack --log-level error > "$folder/out.txt" 2>&1 || {
    cat "$folder/out.txt"; echo "gallery test: the gallery failed"; exit 1; }
fail() { echo "gallery test: $1"; cat "$folder/out.txt"; exit 1; }
for screen in PackPopup PackDetailPopup; do
    [ -s "$folder/$screen.png" ] || fail "no picture of $screen"
    grep -q "<img src=\"$screen.png\"" "$folder/index.html" || fail "the index does not show $screen"
done
[ ! -e "$folder/LoginPanel.png" ] || fail "--gallery-only let another screen through"
grep -q "<h1>Screens after the login</h1>" "$folder/index.html" || fail "no road section"
grep -q "<img src=\"roads/01_home.png\"" "$folder/index.html" || fail "the road picture is not listed"
grep -q "gallery: 2 screens, 1 road pictures" "$folder/out.txt" || fail "the summary line is wrong"
mkdir -p "$folder/gate"
"$build/src/main/vermilion" --content "$(dirname "$0")/../../content" --data "$folder/data" \
    --gallery "$folder/gate" --gallery-only GateInfoPopup --log-level error > "$folder/out.txt" 2>&1 || {
    cat "$folder/out.txt"; echo "gallery test: the gallery of the battle information failed"; exit 1; }
# The top left of the popup's picture area: the gate background's light top, black without it.
python3 -c '
import sys
sys.path.insert(0, sys.argv[1])
import png_region
width, height, channels, rows = png_region.read_png(sys.argv[2])
r, g, b = rows[150][30 * channels:30 * channels + 3]
sys.exit(0 if r + g + b > 300 else 1)
' "$(dirname "$0")" "$folder/gate/GateInfoPopup.png" || fail "the battle information shows no gate background"
echo "gallery test: passed"
