#!/bin/sh
# A sandbox road made of several scripts: the login road (--home), then the scripts in the order
# given, with the sandbox's report of unanswered requests and refusals when --report is given.
# Usage: tests/main/sandbox_road.sh [--report] BUILD_DIR SCRIPT...
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
report=
if [ "${1:-}" = --report ]; then report=--report; shift; fi
build=$1
shift
road=$(mktemp "${TMPDIR:-/tmp}/vermilion-sandbox-road.XXXXXX")
trap 'rm -f "$road"' EXIT
cat "$@" > "$road"
"$root/scripts/sandbox.sh" --build "$build" --home $report "$road"
