#!/bin/sh
# The demo's road with the sandbox's report: the login road, a walk through every button of the
# home screen and back (home_walk.txt), then the campaign road through its won battle. The report
# at the end counts the requests no world answered and the refusals by id, each unanswered one
# with its entry of tests/testing/unanswered_requests.txt or "NOT LISTED".
# Usage: tests/main/report_road.sh [BUILD_DIR]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build/dev}
road=$(mktemp "${TMPDIR:-/tmp}/vermilion-report-road.XXXXXX")
trap 'rm -f "$road"' EXIT
cat "$here/home_walk.txt" "$root/content/scripts/demo_campaign.txt" > "$road"
"$root/scripts/sandbox.sh" --build "$build" --home --report "$road"
