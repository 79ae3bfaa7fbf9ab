#!/bin/sh
# Input the client, the test server and the sandbox refuse with status 2 and one line naming it:
# a script that is a folder, a list of open screen faults with a line without its reason, a port
# or a request id to drop after out of range, a state file that is a folder (no lock left beside
# it) or in a folder that takes no files, a fault in a sandbox script (named by the script's own
# file and line, not the road it joins); a state file another server holds and a port another
# server listens on; and a state file the running server fails to save, which ends it with 1.
# Usage: tests/main/bad_input_test.sh BUILD_DIR
set -u
build=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
client="$build/src/main/vermilion"
server="$build/testing/vermilion-test-server"
work=$(mktemp -d "${TMPDIR:-/tmp}/vermilion-bad-input.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
# check WHAT STATUS PATTERN COMMAND...: the command ends with STATUS and its standard error is
# one line matching PATTERN (a grep pattern).
check() {
    what=$1 want=$2 pattern=$3
    shift 3
    status=0
    "$@" > "$work/out" 2> "$work/err" || status=$?
    lines=$(wc -l < "$work/err")
    if [ "$status" -ne "$want" ] || [ "$lines" -ne 1 ] || ! grep -q -- "$pattern" "$work/err"; then
        echo "FAILED: $what: status $status (not $want), $lines lines on standard error:"
        cat "$work/err"
        failed=1
    else
        echo "refused: $what: $(cat "$work/err")"
    fi
}
mkdir "$work/folder"
check "a script that is a folder" 2 "^vermilion: cannot read the input script '$work/folder': it is a folder$" \
    "$client" --data "$work/data" --frames 2 --log-level warning --script "$work/folder"
echo "key back" > "$work/road.txt"
printf 'panels/LoginPanel | illegible: LoginPanel/offset/TextVersion does not stand out\n' > "$work/open.txt"
check "an open screen fault without its reason" 2 \
    "^vermilion: --screen-faults-open: $work/open.txt:1: not \"<template> | <fault> | <reason>\"$" \
    "$client" --data "$work/data" --frames 2 --log-level warning --script "$work/road.txt" \
    --screen-faults-open "$work/open.txt"
check "a port out of range" 2 "^test server: --port 99999 is not a TCP port (0 to 65535)$" \
    "$server" --port 99999 --seconds 1
check "a dropped request id out of range" 2 \
    "^test server: --drop-after 70000 is not a request id (1 to 65535)$" \
    "$server" --port 0 --seconds 1 --drop-after 70000
check "a state file in a missing folder" 2 \
    "^test server: cannot write the state file's folder $work/missing: No such file or directory$" \
    "$server" --port 0 --seconds 1 --state "$work/missing/state.json"
# A state file that is a folder is refused before its lock is taken: nothing is left beside it.
mkdir "$work/state-folder"
check "a state file that is a folder" 2 "^test server: the state file $work/state-folder is a folder$" \
    "$server" --port 0 --seconds 1 --state "$work/state-folder"
if [ -e "$work/state-folder.lock" ]; then
    echo "FAILED: a state file that is a folder: its lock $work/state-folder.lock is left behind"
    failed=1
fi
if [ -d /sys ] && ! touch /sys/.vermilion-probe 2>/dev/null; then
    check "a state file in a folder that takes no files" 2 \
        "^test server: cannot write the state file's folder /sys: [A-Za-z ]*$" \
        "$server" --port 0 --seconds 1 --state /sys/state.json
fi
# A save that fails once the server runs (a folder where its temporary file goes, named for the
# server's process: the shell that makes it becomes the server) is printed once with its reason,
# and the status says the state was not kept.
status=0
sh -c 'mkdir -p "$1.tmp.$$" && exec "$0" --port 0 --seconds 1 --state "$1"' "$server" "$work/kept/state.json" \
    > "$work/out" 2> "$work/err" || status=$?
said=$(grep -c "^state not saved: cannot write $work/kept/state.json.tmp.[0-9]*: Is a directory$" "$work/out")
if [ "$status" -ne 1 ] || [ "$said" -ne 1 ] || [ "$(wc -l < "$work/err")" -ne 1 ] ||
    ! grep -q "^test server: the latest state was not saved: " "$work/err"; then
    echo "FAILED: a failed save: status $status (not 1), said $said times:"
    cat "$work/out" "$work/err"
    failed=1
else
    echo "refused: a failed save: $(cat "$work/err")"
fi
# A second server on the state file a running server holds ends at once, and the first goes on
# with the file.
mkdir "$work/shared"
shared="$work/shared/state.json"
"$server" --port 0 --state "$shared" > "$work/first.out" 2>&1 &
first=$!
waited=0
until grep -q "^test server listening" "$work/first.out" || [ $waited -gt 600 ] || ! kill -0 $first 2>/dev/null; do
    waited=$((waited + 1))
    sleep 0.05
done
check "a state file another server holds" 2 \
    "^test server: the state file $shared is in use by another test server ($shared.lock is locked)$" \
    "$server" --port 0 --seconds 1 --state "$shared"
# The port the running server listens on, asked for by a second one.
taken=$(sed -n 's/^test server listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/first.out")
check "a port in use" 2 "^test server: cannot listen on 127.0.0.1:$taken: Address already in use$" \
    "$server" --port "$taken" --seconds 1
kill $first 2>/dev/null
status=0
wait $first || status=$?
if [ "$status" -ne 0 ] || ! grep -q '"account": "10001"' "$shared"; then
    echo "FAILED: the first server on the shared state file: status $status:"
    cat "$work/first.out"
    failed=1
fi
# The sandbox's fault names the script given, at its own line, with or without the login road.
printf '# a fault on line 3\nwait 1\ntapp UIRoot\n' > "$work/bad_road.txt"
for home in "" --home; do
    status=0
    "$root/scripts/sandbox.sh" --build "$build" $home "$work/bad_road.txt" > "$work/out" 2>&1 || status=$?
    if [ "$status" -ne 2 ] || ! grep -q "^vermilion: $work/bad_road.txt: line 3: unknown command 'tapp'$" "$work/out"; then
        echo "FAILED: the sandbox's fault ${home:-without --home}: status $status:"
        cat "$work/out"
        failed=1
    else
        echo "refused: the sandbox's fault ${home:-without --home}: $(grep '^vermilion: ' "$work/out")"
    fi
done
[ $failed -eq 0 ] && echo "bad input test: passed"
exit $failed
