#!/bin/sh
# The sandbox: the demo's test server with every feature world (or the ones --world names) and
# the client against it, driven by a script of your own, or by none for a run whose last frame
# --screenshot draws.
#
# Usage: scripts/sandbox.sh [--build DIR] [--state FILE] [--account NAME[:LEVEL]]...
#                           [--world NAMES] [--vip-off NAME]... [--guild-member NAME]...
#                           [--reserved-account NAME]...
#                           [--drop-after ID [--drop-loses-answer]] [--gm-notice TEXT] [--clock-start HH:MM:SS] [--home] [--report]
#                           [SCRIPT] [-- CLIENT FLAGS...]
#   --build DIR     the build folder (default: build/dev of the checkout)
#   --state FILE    the server loads the accounts from FILE when it exists and saves them to it
#                   as they change, so the sandbox is kept between runs
#   --account NAME[:LEVEL]
#                   one more account on the server, its role named NAME, at the level that
#                   opens every feature or at LEVEL; the client logs in as the first one named
#                   (an "account NAME" line before the script's own). Repeatable; without it
#                   the client logs in as the demo account 10001
#   --world NAMES   the feature worlds: all (the default) or names separated by commas
#   --vip-off NAME  the server switches the VIP module off at that account's login, so its
#                   client hides the VIP entries (repeatable)
#   --guild-member NAME
#                   the account (one --account names) is a member of the open sample guild
#   --reserved-account NAME
#                   the account's role is reserved on a server that opens a day later: until
#                   then its login is answered with the reservation and it is not let in
#                   (repeatable)
#   --drop-after ID the server closes the client's connection once it has answered the first
#                   request of that id, as a line that drops does (the client reconnects)
#   --drop-loses-answer
#                   with --drop-after: the answer goes down with the line (the server has
#                   changed the account; the same frame sent again gets the same answer)
#   --gm-notice TEXT
#                   the server's GM notice, which every account online gets and every login
#   --clock-start HH:MM:SS
#                   the worlds' clock starts at this time of the sample day (UTC) instead of
#                   22:13:20, and moves on with the wall clock as the client's does
#   --home          the login road (content/scripts/demo_login.txt) runs first, so the script
#                   starts on the home screen
#   --report        at the end, the requests no world answered and the refusals, counted by id
#                   (each refusal with the sentence the error table shows for its code)
#                   (an unanswered one not on tests/testing/unanswered_requests.txt: "NOT LISTED")
#   SCRIPT          the input script; without one the client runs for --seconds (30 unless the
#                   client flags give --seconds or --frames, or --window: until it is closed)
#   CLIENT FLAGS    passed on to the client (--screenshot PNG, --data DIR, --log-level LEVEL,
#                   --seconds S ...); the client runs on the wall clock (--real-time), its data
#                   folder is a fresh temporary one unless --data is given, its log level
#                   "warning" unless --log-level is; a portrait posted is signed by the test
#                   server and kept in the client's own store (--photo-sign-url,
#                   --local-picture-store) unless the flags give either, and the
#                   photo picker of a fresh data folder answers a packaged picture
# The client's status is the sandbox's; what the server read is printed after the run.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/dev
state=
accounts=
vip_off=
world=all
home=
report=
script=
guild_members=
reserved=
gm_notice=
clock_start=
drop_after=
drop_loses=
usage() {
    sed -n '5,52s/^# \{0,1\}//p' "$0" >&2
    exit 2
}
while [ $# -gt 0 ]; do
    case $1 in
        --build|--state|--account|--world|--vip-off|--guild-member|--reserved-account|--gm-notice|--clock-start|--drop-after)
            if [ $# -lt 2 ]; then echo "sandbox: $1 needs a value" >&2; usage; fi
            case $1 in
                --build) build=$2 ;;
                --state) state=$2 ;;
                --world) world=$2 ;;
                --gm-notice) gm_notice=$2 ;;
                --clock-start) clock_start=$2 ;;
                --drop-after)
                    case $2 in
                        ''|*[!0-9]*) echo "sandbox: '$2' is no request id" >&2; exit 2 ;;
                    esac
                    drop_after=$2 ;;
                --vip-off|--guild-member|--reserved-account)
                    case $2 in
                        ''|*[!A-Za-z0-9_.-]*)
                            echo "sandbox: '$2' is no account name (letters, digits, _ . -)" >&2
                            exit 2 ;;
                    esac
                    case $1 in
                        --vip-off) vip_off="$vip_off $2" ;;
                        --guild-member) guild_members="$guild_members $2" ;;
                        *) reserved="$reserved $2" ;;
                    esac ;;
                --account)
                    # One word, as the script's account line and the server's option take it,
                    # and the level asked for after a colon.
                    name=${2%%:*}
                    case $name in
                        ''|*[!A-Za-z0-9_.-]*)
                            echo "sandbox: '$name' is no account name (letters, digits, _ . -)" >&2
                            exit 2 ;;
                    esac
                    if [ "$name" != "$2" ]; then
                        case ${2#*:} in
                            ''|*[!0-9]*)
                                echo "sandbox: '${2#*:}' is no level for $name" >&2
                                exit 2 ;;
                        esac
                    fi
                    accounts="$accounts $2" ;;
            esac
            shift 2 ;;
        --home) home=1; shift ;;
        --report) report=1; shift ;;
        --drop-loses-answer) drop_loses=1; shift ;;
        --help|-h) usage ;;
        --) shift; break ;;
        -*) echo "sandbox: unknown option '$1' (client flags go after --)" >&2; usage ;;
        *)
            if [ -n "$script" ]; then echo "sandbox: one script only ('$script', '$1')" >&2; usage; fi
            if [ ! -f "$1" ]; then echo "sandbox: no script at '$1'" >&2; exit 2; fi
            script=$1
            shift ;;
    esac
done
for tool in testing/vermilion-test-server src/main/vermilion; do
    if [ ! -x "$build/$tool" ]; then
        echo "sandbox: no $build/$tool: build the targets vermilion and vermilion-test-server" >&2
        exit 2
    fi
done

# The client's own defaults for what its flags leave out; --real-time is always on, so it is
# dropped from them rather than given twice.
has_data='' has_level='' has_limit='' has_window='' has_photo=''
n=$#
for flag in "$@"; do
    case $flag in
        --real-time) ;;
        *)
            case $flag in
                --script|--script=*)
                    echo "sandbox: give the script as the argument before --, not as --script" >&2
                    exit 2 ;;
                --data|--data=*) has_data=1 ;;
                --log-level|--log-level=*) has_level=1 ;;
                --frames|--frames=*|--seconds|--seconds=*) has_limit=1 ;;
                --window) has_window=1 ;;
                --photo-sign-url|--photo-sign-url=*|--local-picture-store) has_photo=1 ;;
            esac
            set -- "$@" "$flag" ;;
    esac
done
shift "$n"

. "$root/scripts/demo_server.sh"
demo_begin sandbox
# The account names are single words (checked above), so the lists split on spaces.
server_args=
for name in $accounts; do server_args="$server_args --account $name"; done
for name in $vip_off; do server_args="$server_args --vip-off-account $name"; done
for name in $guild_members; do server_args="$server_args --guild-member $name"; done
for name in $reserved; do server_args="$server_args --reserved-account $name"; done
if [ -n "$drop_after" ]; then server_args="$server_args --drop-after $drop_after"; fi
if [ -n "$drop_loses" ]; then server_args="$server_args --drop-loses-answer"; fi
# The server checks the time itself; a value with a space would split, so it is refused here.
case $clock_start in
    *' '*) echo "sandbox: '$clock_start' is no time of day (HH:MM:SS)" >&2; exit 2 ;;
    ?*) server_args="$server_args --clock-start $clock_start" ;;
esac
sandbox_start_server() {
    if [ -n "$state" ]; then
        demo_start_server --world "$world" --state "$state" "$@"
    else
        demo_start_server --world "$world" "$@"
    fi
}
# The notice may hold spaces, so it goes as one quoted argument.
if [ -n "$gm_notice" ]; then
    sandbox_start_server $server_args --gm-notice "$gm_notice"
else
    sandbox_start_server $server_args
fi

# The road: the account line, the login road, then the script (or a wait as long as the run),
# each given to the client as a script of its own, so a fault names its own file and line.
road=$demo_work/road.txt
: > "$road"
for name in $accounts; do echo "account ${name%%:*}" >> "$road"; break; done
if [ -n "$home" ]; then set -- --script "$root/content/scripts/demo_login.txt" "$@"; fi
if [ -n "$script" ]; then
    set -- "$@" --script "$script"
else
    echo "wait 1000000s" > "$demo_work/run.txt"
    set -- "$@" --script "$demo_work/run.txt"
    if [ -z "$has_limit" ] && [ -z "$has_window" ]; then set -- "$@" --seconds 30; fi
fi
if [ -z "$has_data" ]; then
    set -- "$@" --data "$demo_work/data"
    echo "photo.selected = $root/content/resources/atlases/Common.png" >> "$demo_work/data/android_standin.txt"
fi
# The portrait's post, as the demo's roads have it: the test server signs the upload and the
# client keeps the picture in its own store.
if [ -z "$has_photo" ]; then
    set -- "$@" --photo-sign-url "${demo_list_url%/*}/photo/sign?fileId=" --local-picture-store
fi
if [ -z "$has_level" ]; then set -- "$@" --log-level warning; fi
status=0
demo_run_client --real-time --script "$road" "$@" || status=$?
demo_server_report
if [ -n "$report" ]; then demo_gap_report; fi
exit $status
