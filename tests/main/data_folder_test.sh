#!/bin/sh
# A data folder that exists but takes no files is refused before the game starts: status 2 and
# one line on standard error with the system's reason. Two folders: one whose permission bits
# forbid writing (only meaningful when not run as root, who writes through them), and /sys,
# which takes no new files even from root. Status 77 (skipped) when neither can be tried.
# Usage: tests/main/data_folder_test.sh BUILD_DIR
set -u
build=$1
client="$build/src/main/vermilion"
work=$(mktemp -d "${TMPDIR:-/tmp}/vermilion-data-test.XXXXXX")
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
tried=0
failed=0
# Runs the client on the folder $1 and checks the status, the one line and its reason ($2).
check() {
    tried=$((tried + 1))
    status=0
    "$client" --data "$1" --frames 2 --log-level warning > "$work/out" 2> "$work/err" || status=$?
    lines=$(wc -l < "$work/err")
    if [ "$status" -ne 2 ] || [ "$lines" -ne 1 ] || ! grep -q "^vermilion: --data: '$1' cannot be written ($2)$" "$work/err"; then
        echo "FAILED for $1: status $status, $lines lines on standard error:"
        cat "$work/err"
        failed=1
    else
        echo "refused: $(cat "$work/err")"
    fi
    if grep -q "opened: " "$work/out"; then
        echo "FAILED for $1: the game started"
        failed=1
    fi
}
if [ "$(id -u)" -ne 0 ]; then
    mkdir "$work/locked"
    chmod a-w "$work/locked"
    check "$work/locked" "Permission denied"
fi
if [ -d /sys ] && ! touch /sys/.vermilion-probe 2>/dev/null; then
    check /sys "[A-Za-z -]*"
fi
if [ $tried -eq 0 ]; then
    echo "skipped: running as root and /sys takes files here"
    exit 77
fi
[ $failed -eq 0 ] && echo "data folder test: passed"
exit $failed
