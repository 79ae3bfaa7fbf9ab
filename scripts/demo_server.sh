# Sourced by scripts/demo_login.sh and scripts/sandbox.sh: the test server of the demo on a
# loopback port it picks itself, with a served server list that names it and a login notice
# board, and the client run against it. POSIX sh; the caller sets `root` (the checkout) and
# `build` (the build folder) before it calls these.

demo_work=
demo_server_pid=

# Makes the run's scratch folder (prefix: $1) and stops the server and removes the folder on
# exit, an interrupt included.
demo_begin() {
    demo_work=$(mktemp -d "${TMPDIR:-/tmp}/vermilion-$1.XXXXXX")
    trap demo_cleanup EXIT
    trap 'exit 130' INT TERM
}

demo_cleanup() {
    # The server saves a --state file's last changes as it stops and then lets go of the file's
    # lock: waited for, so a run that follows at once finds the file whole and free.
    if [ -n "$demo_server_pid" ]; then
        kill "$demo_server_pid" 2>/dev/null || true
        wait "$demo_server_pid" 2>/dev/null || true
    fi
    if [ -n "$demo_work" ]; then rm -rf "$demo_work"; fi
}

# Writes the server list (the server's own address replaces "@ADDRESS@") and the notice board.
demo_write_lists() {
    cat > "$demo_work/serverlist.xml" <<XML
<?xml version="1.0" encoding="utf-8"?>
<servers>
  <serverlist open="1" random_count="1" version="demo" comment="the demo's test server">
    <server gateway_id="3001" addr="@ADDRESS@" label="Demo" status="1" tag="2"/>
  </serverlist>
</servers>
XML
    cat > "$demo_work/login_notice.xml" <<XML
<?xml version="1.0" encoding="utf-8"?>
<RootNotice>
  <lawState><lawid>1</lawid></lawState>
  <loginnotice>
    <notice><title>Welcome</title><content>The demo court opens its gates.</content><image></image><url></url></notice>
  </loginnotice>
  <activedisplay>
    <activeitem><activeId>66</activeId><title>Limited gifts</title><startTime>This week</startTime><endTime>Until Sunday</endTime><content>Gifts for a few days only.</content><LinkType>6</LinkType><Param>66</Param><sort>0</sort></activeitem>
  </activedisplay>
</RootNotice>
XML
}

# Starts the test server in the background with the lists, the package's battle-skill file and
# the arguments given (--world, --seconds, accounts, --state ...), its output in server.log, and
# waits (30 s at most) until it serves the list; sets demo_list_url and demo_notices_url. A
# server that ends before (a world it does not know, a state file it refuses) ends the caller
# with the server's status and output.
demo_start_server() {
    demo_write_lists
    # The invite service's signing value: a secret of this run alone, shared by the server's
    # invite peer and the client through the environment, never written to a file.
    if [ -z "${VERMILION_FRIEND_INVITE_KEY:-}" ]; then
        VERMILION_FRIEND_INVITE_KEY=$(od -An -tx1 -N16 /dev/urandom | tr -d ' \n')
        export VERMILION_FRIEND_INVITE_KEY
    fi
    # The payment stand-in of a client with the demo's data folder records its paid orders
    # where the charge world checks them.
    mkdir -p "$demo_work/data"
    if [ ! -e "$demo_work/data/android_standin.txt" ]; then
        echo "sdk.pay.store = $demo_work/store_orders.txt" > "$demo_work/data/android_standin.txt"
    fi
    "$build/testing/vermilion-test-server" --port 0 \
        --serverlist "$demo_work/serverlist.xml" --notices "$demo_work/login_notice.xml" \
        --charge-store "$demo_work/store_orders.txt" \
        --fight-config "$root/content/package/extraconfig/fight_config.qmr" "$@" \
        > "$demo_work/server.log" 2>&1 &
    demo_server_pid=$!
    demo_waited=0
    until grep -q "^server list at" "$demo_work/server.log"; do
        if ! kill -0 "$demo_server_pid" 2>/dev/null; then
            demo_status=0
            wait "$demo_server_pid" || demo_status=$?
            demo_server_pid=
            echo "the test server ended with status $demo_status before it served the list:" >&2
            cat "$demo_work/server.log" >&2
            exit $((demo_status == 0 ? 1 : demo_status))
        fi
        demo_waited=$((demo_waited + 1))
        if [ $demo_waited -gt 600 ]; then
            echo "the test server did not start:" >&2
            cat "$demo_work/server.log" >&2
            exit 1
        fi
        sleep 0.05
    done
    demo_list_url=$(sed -n 's/^server list at //p' "$demo_work/server.log")
    demo_notices_url=$(sed -n 's/^notices at //p' "$demo_work/server.log")
    demo_seed_services
}

# When the server runs the invite, question and gift-code peers, the client's data folder starts
# with the packaged settings plus the peers' loopback addresses (the copy of a first start is
# then done).
demo_seed_services() {
    invite=$(sed -n 's/^invite service at //p' "$demo_work/server.log")
    questions=$(sed -n 's/^question service at //p' "$demo_work/server.log")
    gift=$(sed -n 's/^gift code service at //p' "$demo_work/server.log")
    if [ -z "$invite" ] && [ -z "$questions" ] && [ -z "$gift" ]; then return 0; fi
    assets="$demo_work/data/assets"
    if [ ! -e "$assets/gameconfig/copy_complete.txt" ]; then
        mkdir -p "$assets/extraconfig" "$assets/gameconfig"
        for f in extraconfig/config_big_file.qmr extraconfig/db_index.txt extraconfig/fight_config.qmr \
                 gameconfig/gameConfig.txt gameconfig/serviceConfig.txt; do
            cp "$root/content/package/$f" "$assets/$f"
        done
        echo "copied" > "$assets/gameconfig/copy_complete.txt"
    fi
    if [ -n "$invite" ]; then
        set -- $invite
        printf 'FriendInviteKeyGenerateURL=%s\nFriendInviteKeyUseURL=%s\nFriendInviteKeyAmount=%s\n' \
            "$1" "$2" "$3" >> "$assets/gameconfig/gameConfig.txt"
    fi
    if [ -n "$questions" ]; then
        set -- $questions
        printf 'EServiceInsertQuestionURL=%s\nEServiceQueryQuestionURL=%s\n' "$1" "$2" \
            >> "$assets/gameconfig/serviceConfig.txt"
    fi
    if [ -n "$gift" ]; then
        printf 'ActivityURL=%s\n' "$gift" >> "$assets/gameconfig/gameConfig.txt"
    fi
}

# Runs the client against the server with the arguments given (--data, --script, --log-level,
# --real-time ... are the caller's). Without --real-time the clock is driven: frames run as fast
# as they go and keep pace with the wall clock while the client waits on the server.
# The screens the client's scripts open are checked as the player meets them: against the
# checkout's lists of meant faults and of faults found and not yet mended (unless the flags give
# lists of their own), each check recorded in $build/screen_checks.txt for
# scripts/unchecked_screens.sh. VERMILION_SCREEN_CHECK_GO_ON=1 lets a script go on past a fault
# neither list holds (printed and recorded), to survey a road's faults in one run.
demo_run_client() {
    check_lists=yes
    for flag in "$@"; do
        case $flag in --screen-exceptions|--screen-exceptions=*|--screen-faults-open|--screen-faults-open=*) check_lists= ;; esac
    done
    if [ -n "$check_lists" ]; then
        set -- --screen-exceptions "$root/tests/main/screen_exceptions.txt" \
            --screen-faults-open "$root/tests/main/screen_faults_open.txt" "$@"
    fi
    if [ "${VERMILION_SCREEN_CHECK_GO_ON:-}" = 1 ]; then set -- --screen-check-go-on "$@"; fi
    "$build/src/main/vermilion" --content "$root/content" --server-list "$demo_list_url" \
        --notices "$demo_notices_url" --screen-check-record "$build/screen_checks.txt" "$@"
}

# Prints what the server read. It prints (and saves a --state file) at the latest half a
# second after a request: it is given that long first.
demo_server_report() {
    sleep 0.6
    echo "--- what the test server read ---"
    grep -v "^test server listening\|^server list at\|^notices at" "$demo_work/server.log" || true
}

# Prints, after demo_server_report, the requests no world answered and the refusals, counted by
# id, each refusal with the sentence the error table shows for its code. Each unanswered id says
# whether the written list of requests the sandbox does not answer yet
# (tests/testing/unanswered_requests.txt) holds it; one it does not is "NOT LISTED".
demo_gap_report() {
    echo "--- requests no world answered, and refusals, by id ---"
    list="$root/tests/testing/unanswered_requests.txt"
    sed -n "s/.*unanswered: \([0-9]*\) \([^ ]*\) from .*/\1 \2/p" "$demo_work/server.log" |
        sort | uniq -c | sort -k2n | while read -r count id name; do
            owner=$(sed -n "s/^$id  *\([^:]*\):.*/\1/p" "$list")
            if [ -n "$owner" ]; then listed="listed: $owner"; else listed="NOT LISTED"; fi
            echo "unanswered $id $name: $count account(s) ($listed)"
        done
    errors="$root/content/tables/error_config.json"
    sed -n "s/^refused: \(.*\) (\([0-9]*\)) from '[^']*' with \(-\{0,1\}[0-9]*\):.*/\2 \3 \1/p" \
        "$demo_work/server.log" | sort | uniq -c | sort -k2n | while read -r count id code name; do
            # The player's sentence: the error table's row of the code (one row a line).
            sentence=$(sed -n "s/.*\"ErrorCode\": $code,.*\"Content\": \"\(.*\)\"}.*/\1/p" "$errors")
            if [ -z "$sentence" ]; then sentence="NO ROW: the client shows unknown error : $code"; fi
            echo "refused $id $name with $code: $count time(s): $sentence"
        done
    unanswered=$(grep -c "unanswered: " "$demo_work/server.log" || true)
    refused=$(grep -c "^refused: " "$demo_work/server.log" || true)
    echo "report: $unanswered unanswered, $refused refused"
}
