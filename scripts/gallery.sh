#!/bin/sh
# The gallery of the screens: the screens the roads reach after the login (the sandbox with
# content/scripts/gallery_roads.txt from the home screen, each taken by its screenshot lines),
# then every shipped screen template opened alone in turn by the client's --gallery, and the
# index page of them all.
# Usage: scripts/gallery.sh [BUILD_DIR] [FOLDER]   (default: build/release, gallery/)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
folder=${2:-gallery}
mkdir -p "$folder/roads"
folder=$(cd "$folder" && pwd)
rm -f "$folder"/*.png "$folder"/roads/*.png
roads=$(mktemp "${TMPDIR:-/tmp}/vermilion-gallery-roads.XXXXXX")
data=$(mktemp -d "${TMPDIR:-/tmp}/vermilion-gallery-data.XXXXXX")
trap 'rm -rf "$roads" "$data"' EXIT
# The folder goes into the script's screenshot lines; a folder name with "#" would end sed's
# pattern, so it is refused rather than mangled.
case $folder in *'#'*) echo "gallery: a folder with '#' in its name is not supported" >&2; exit 2;; esac
sed "s#@DIR@#$folder#g" "$root/content/scripts/gallery_roads.txt" > "$roads"
status=0
# The demo account at level 12: the roads picture the toast of a module it has not unlocked.
"$root/scripts/sandbox.sh" --build "$build" --account 10001:12 --home "$roads" > "$folder/roads.log" 2>&1 || status=$?
if [ $status -ne 0 ]; then
    echo "gallery: the roads ended with status $status (see $folder/roads.log); their pictures so far are kept" >&2
fi
shots=0
"$build/src/main/vermilion" --content "$root/content" --data "$data" --gallery "$folder" \
    --log-level error > "$folder/screens.log" 2>&1 || shots=$?
# The client's summary: screens, road pictures, distinct screen pictures, overlapping texts
# (each overlap, identical picture and error is in screens.log).
summary=$(grep '^gallery: [0-9]* screens, ' "$folder/screens.log" | tail -n 1)
echo "${summary:-gallery: the screens ended with status $shots and no summary (see $folder/screens.log)}"
[ $status -ne 0 ] || status=$shots
exit $status
