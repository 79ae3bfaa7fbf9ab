#!/usr/bin/env bash
# Runs `cmake --build` with the arguments given. On a terminal ninja redraws one status line; when
# the output is a file or a pipe (CI, a log) it would print a line per build step, hundreds of them,
# so there the progress lines are thinned to one each twentieth of the steps, one a minute while
# the steps are slow (the last ones link and compile the large batches), and the last, while every
# other line (a compiler's message, a failure) passes whole. The status is cmake's.
set -uo pipefail
if [ -t 1 ]; then exec cmake --build "$@"; fi
every=${VERMILION_PROGRESS_SECONDS:-60}
cmake --build "$@" 2>&1 | {
    last=0
    shown=-1
    held=
    while IFS= read -r line; do
        case $line in
            \[[0-9]*/[0-9]*\]\ *)
                step=${line#[}; step=${step%%/*}
                total=${line#*/}; total=${total%%]*}
                share=$((total > 0 ? step * 20 / total : 0))
                printf -v now '%(%s)T' -1
                if [ "$share" -gt "$shown" ] || [ $((now - last)) -ge "$every" ]; then
                    printf '%s\n' "$line"
                    last=$now
                    shown=$share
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
