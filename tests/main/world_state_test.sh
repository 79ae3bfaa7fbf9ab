#!/bin/sh
# The test server's --state file, through the server and through scripts/sandbox.sh.
# Usage: tests/main/world_state_test.sh BUILD_DIR file|kept
#   file: a fresh path gets the accounts as JSON that a second server reads back; a corrupt,
#         empty, truncated or unreadable file, one with a number its field cannot hold or one
#         naming an account twice, ends the server with status 2 and a line naming it, and stays
#         byte for byte as it was; the sandbox ends the same way, and on an unknown world
#   kept: the campaign road played in the sandbox passes battle 10101 into the file, and a
#         second sandbox run loads it, adds its account and keeps the battle passed
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$1
server=$build/testing/vermilion-test-server
sandbox=$root/scripts/sandbox.sh
work=$(mktemp -d "${TMPDIR:-/tmp}/vermilion-state-test.XXXXXX")
trap 'chmod -R u+rw "$work"; rm -rf "$work"' EXIT
state=$work/sandbox.json

fail() {
    echo "FAIL: $*" >&2
    for log in "$work"/*.log; do
        if [ -f "$log" ]; then echo "--- $log" >&2; cat "$log" >&2; fi
    done
    exit 1
}

# Runs the server for a second on the state file with the further arguments; sets `status`.
run_server() {
    status=0
    "$server" --port 0 --seconds 1 --state "$state" "$@" > "$work/server.log" 2> "$work/server-err.log" ||
        status=$?
}

# Whether no temporary file of a save (FILE.tmp.<pid>) is left beside the state file.
no_temporary() {
    for f in "$state".tmp*; do [ ! -e "$f" ] || return 1; done
}

# Expects the server to refuse the state file as it stands, with `why` in its message, and to
# leave it unchanged.
expect_refused() {
    why=$1
    cp "$state" "$work/before"
    run_server
    [ "$status" -eq 2 ] || fail "the server ended with $status, not 2, on: $(cat "$work/before")"
    grep -q "test server: .*$state.*$why" "$work/server-err.log" ||
        fail "the refusal names neither the file nor '$why': $(cat "$work/server-err.log")"
    [ "$(wc -l < "$work/server-err.log")" -eq 1 ] ||
        fail "the refusal is not one line: $(cat "$work/server-err.log")"
    cmp -s "$state" "$work/before" || fail "the refused file changed"
    no_temporary || fail "a temporary file stayed after the refusal"
}

file_case() {
    # A fresh path: the accounts appear in the file once the server runs, with no temporary
    # file left beside it.
    run_server --account ann
    [ "$status" -eq 0 ] || fail "the server ended with $status on a fresh state path"
    [ -f "$state" ] || fail "no state file after a run with --state"
    grep -q '"account": "10001"' "$state" || fail "the demo account is not in the file"
    grep -q '"account": "ann"' "$state" || fail "the account ann is not in the file"
    no_temporary || fail "the temporary file stayed"
    # Valid JSON as the server reads it: a second run loads the accounts back, the two named
    # and the two roles of ann's social sample (a friend and a suggested player).
    cp "$state" "$work/valid.json"
    run_server
    [ "$status" -eq 0 ] || fail "the server ended with $status on its own file"
    grep -q "^state: 4 accounts from $state" "$work/server.log" ||
        fail "the second run did not load the four accounts"

    # Files the server must refuse, each with what the message says.
    printf '{not json' > "$state"
    expect_refused corrupt
    : > "$state"
    expect_refused "is empty; the file is left as it is"
    # An account named twice: the demo account's name given to the second entry as well.
    sed 's/"account": "ann"/"account": "10001"/' "$work/valid.json" > "$state"
    expect_refused "account 2 names '10001', as an earlier entry does"
    head -c 200 "$work/valid.json" > "$state"
    expect_refused corrupt
    printf '{"version": 99, "accounts": []}' > "$state"
    expect_refused "version 99"
    printf '{"version": 1, "accounts": [{"account": "ann"}]}' > "$state"
    expect_refused corrupt
    printf '{"version": 1.9, "accounts": []}' > "$state"
    expect_refused "version 1.9, not 1"
    # Numbers their fields cannot hold: past the range of an int, and a float far beyond it.
    sed 's/"level": [0-9]*/"level": 4294967297/' "$work/valid.json" > "$state"
    expect_refused "account 1: 'level' is 4294967297, not a whole number"
    sed 's/"level": [0-9]*/"level": 1e300/' "$work/valid.json" > "$state"
    expect_refused "account 1: 'level' is 1e+300, not a whole number"
    # A file the server cannot open (root opens every file, so only for other users).
    if [ "$(id -u)" -ne 0 ]; then
        cp "$work/valid.json" "$state"
        chmod 000 "$state"
        status=0
        "$server" --port 0 --seconds 1 --state "$state" > "$work/server.log" 2> "$work/server-err.log" ||
            status=$?
        chmod 600 "$state"
        [ "$status" -eq 2 ] || fail "the server ended with $status, not 2, on an unreadable file"
        grep -q "cannot read the state file $state" "$work/server-err.log" ||
            fail "no message on the unreadable file: $(cat "$work/server-err.log")"
        cmp -s "$state" "$work/valid.json" || fail "the unreadable file changed"
    fi

    # The sandbox ends with the server's status and message when the server refuses to start.
    printf '{not json' > "$state"
    status=0
    "$sandbox" --build "$build" --state "$state" > "$work/sandbox.log" 2>&1 || status=$?
    [ "$status" -eq 2 ] || fail "the sandbox ended with $status, not 2, on a corrupt state file"
    grep -q "the state file $state is corrupt" "$work/sandbox.log" ||
        fail "the sandbox did not show the server's refusal"
    [ "$(cat "$state")" = '{not json' ] || fail "the sandbox's server changed the corrupt file"
    status=0
    "$sandbox" --build "$build" --world nowhere > "$work/sandbox.log" 2>&1 || status=$?
    [ "$status" -eq 2 ] || fail "the sandbox ended with $status, not 2, on an unknown world"
    grep -q "test server: .*nowhere" "$work/sandbox.log" ||
        fail "the sandbox did not show the unknown world"
}

kept_case() {
    # A first run where the demo account wins battle 10101 of the campaign road.
    "$sandbox" --build "$build" --state "$state" --home "$root/content/scripts/demo_campaign.txt" \
        > "$work/first.log" 2>&1 || fail "the first sandbox run failed"
    grep -q "pass check: battle 10101, digest matched" "$work/first.log" ||
        fail "the first run did not pass battle 10101"
    grep -q '"10101": 3' "$state" || fail "the state file does not hold battle 10101 passed"
    # A second run loads the file, logs in as one more account and saves both, the battle kept.
    printf 'waitfor UIRoot/ContentCanvas/MainMenuPanel(Clone) 10\n' > "$work/home.txt"
    "$sandbox" --build "$build" --state "$state" --account bob --home "$work/home.txt" \
        > "$work/second.log" 2>&1 || fail "the second sandbox run failed"
    grep -q "^state: 1 accounts from $state" "$work/second.log" ||
        fail "the second run did not load the first run's account"
    grep -q "logged in: bob" "$work/second.log" || fail "the second run did not log in as bob"
    grep -q '"account": "bob"' "$state" || fail "the account bob is not in the file"
    grep -q '"10101": 3' "$state" || fail "the second run lost battle 10101"
}

case ${2:-} in
    file) file_case ;;
    kept) kept_case ;;
    *) echo "usage: $0 BUILD_DIR file|kept" >&2; exit 2 ;;
esac
echo "state test '$2' passed"
