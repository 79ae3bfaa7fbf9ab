#!/bin/sh
# Runs a build's tests through CTest and prints one line per failing test as it fails and the
# summary, not the two lines CTest prints for every test. Every line of the run (the failing
# tests' output included) is kept in the build's Testing/Temporary/LastTest.log.
# The tests run JOBS at a time, at most one per GB of memory (a sanitized road runs the client and
# the test server, each several hundred MB): the machine's, or the limit of the control group the
# run is confined to (a container, a memory group) when that is smaller, as the build's job pools
# count it.
# Usage: scripts/run_tests.sh [--busy] PRESET [JOBS [CTEST OPTIONS...]]   (JOBS default: the
# number of processors; e.g. scripts/run_tests.sh dev 8 -R vermilion. runs the executable's tests
# alone)
# --busy runs the tests while every processor is busy: one busy loop per processor, started
# before CTest and stopped after it, on every way out (a failure, Ctrl-C, a kill); each loop also
# ends by itself once this script is gone. A road that waits for states holds up under it; one
# that waits for a length of time does not. scripts/run_tests.sh --busy release 6 -R "$ROADS",
# ROADS as `make stress` gives it, runs the roads so.
set -u
busy=0
if [ "${1:-}" = "--busy" ]; then busy=1; shift; fi
preset=${1:-dev}
jobs=${2:-$(nproc)}
if [ $# -ge 2 ]; then shift 2; else shift $#; fi
memory_gb=$(awk '/^MemTotal:/ { print int($2 / 1048576) }' /proc/meminfo 2>/dev/null || echo 0)
# The group's limit: memory.max in the unified hierarchy, memory.limit_in_bytes in the older memory
# controller; "max" or a figure of a terabyte or more is no limit.
for limit_file in $(awk -F: '$1 == "0" && $2 == "" { print "/sys/fs/cgroup" $3 "/memory.max" }
        $2 ~ /(^|,)memory(,|$)/ { print "/sys/fs/cgroup/memory" $3 "/memory.limit_in_bytes" }' \
        /proc/self/cgroup 2>/dev/null); do
    limit=$(cat "$limit_file" 2>/dev/null) || continue
    case $limit in ''|*[!0-9]*) continue ;; esac
    [ ${#limit} -le 12 ] || continue
    limit_gb=$((limit / 1073741824))
    if [ "$limit_gb" -lt 1 ]; then limit_gb=1; fi
    if [ "$limit_gb" -lt "${memory_gb:-0}" ]; then memory_gb=$limit_gb; fi
done
if [ "${memory_gb:-0}" -ge 1 ] && [ "$jobs" -gt "$memory_gb" ]; then jobs=$memory_gb; fi
if [ "$jobs" -lt 1 ]; then jobs=1; fi
out=$(mktemp "${TMPDIR:-/tmp}/vermilion-tests.XXXXXX")
code=$(mktemp "${TMPDIR:-/tmp}/vermilion-tests.XXXXXX")
loops=""
stop_loops() {
    for pid in $loops; do kill "$pid" 2>/dev/null; done
    for pid in $loops; do wait "$pid" 2>/dev/null; done
    loops=""
}
trap 'stop_loops; rm -f "$out" "$code"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP
if [ $busy -eq 1 ]; then
    self=$$
    cores=$(nproc)
    i=0
    while [ $i -lt "$cores" ]; do
        # kill -0 is the shell's own: the loop spins on it and ends when this script has gone.
        ( while kill -0 "$self" 2>/dev/null; do :; done ) &
        loops="$loops $!"
        i=$((i + 1))
    done
    echo "busy: $cores busy loops, one per processor, while the tests run"
fi
# A result line is "  12/345 Test  #12: name ....   Passed    0.10 sec"; the summary starts at
# "NN% tests passed" (its per-label times are left out).
{ ctest --preset "$preset" -j "$jobs" "$@" 2>&1; echo $? > "$code"; } | tee "$out" | awk '
    /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / {
        if ($0 !~ / Passed +[0-9.]+ sec$/) { print; fflush() }
        next
    }
    /% tests passed/ { summary = 1 }
    /^Label Time Summary:/ { labels = 1; next }
    labels && /^$/ { labels = 0; next }
    summary && !labels { print }
'
status=$(cat "$code")
stop_loops
if [ $status -ne 0 ]; then
    # A run that ended before its summary (no tests, a preset that does not exist) says why.
    if ! grep -q "% tests passed" "$out"; then cat "$out"; fi
    echo "the failing tests' output: $(pwd)/build/$preset/Testing/Temporary/LastTest.log"
fi
exit $status
