#!/usr/bin/env bash
# Runs `cmake --build` with the arguments given. On a terminal ninja redraws one status line; when
# the output is a file or a pipe (CI, a log) it would print a line per build step, over a thousand,
# so there the progress lines are thinned to one every few seconds (and the last), while every
# other line (a compiler's message, a failure) passes whole. The status is cmake's.
set -uo pipefail
if [ -t 1 ]; then exec cmake --build "$@"; fi
every=${VERMILION_PROGRESS_SECONDS:-5}
cmake --build "$@" 2>&1 | {
    last=0
    held=
    while IFS= read -r line; do
        case $line in
            \[[0-9]*/[0-9]*\]\ *)
                printf -v now '%(%s)T' -1
                if [ $((now - last)) -ge "$every" ]; then
                    printf '%s\n' "$line"
                    last=$now
                    held=
                else
                    held=$line
                fi ;;
            *)
                if [ -n "$held" ]; then printf '%s\n' "$held"; held=; fi
                printf '%s\n' "$line" ;;
        esac
    done
    if [ -n "$held" ]; then printf '%s\n' "$held"; fi
}
