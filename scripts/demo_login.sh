#!/bin/sh
# The main road end to end: starts the test server on a loopback port it picks itself, with a
# server list that names it and the campaign world, then runs the client headless through
# start-up, the login screen, the platform login, the server list and enter game, until the role
# is logged on and the home screen shows with its bars, and the HUD's team button opens the hero
# team, which the back key closes, and the bag button opens the bag, where an item opens its
# detail popup (the back key closes both); then from the home screen into the
# campaign and through a won battle, whose pass the server checks by computing the battle itself.
# Usage: scripts/demo_login.sh BUILD_DIR [login|new_role|first_battle]   (login: stop at the home
# screen; new_role: an account without a role, through role creation to the home screen;
# first_battle: the same with the first battle played before role creation)
set -eu
build=${1:-build/dev}
road=${2:-campaign}
work=$(mktemp -d "${TMPDIR:-/tmp}/vermilion-demo.XXXXXX")
server_pid=
cleanup() {
    if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

cat > "$work/serverlist.xml" <<XML
<?xml version="1.0" encoding="utf-8"?>
<servers>
  <serverlist open="1" random_count="1" version="demo" comment="the demo's test server">
    <server gateway_id="3001" addr="@ADDRESS@" label="Demo" status="1" tag="2"/>
  </serverlist>
</servers>
XML
cat > "$work/login_notice.xml" <<XML
<?xml version="1.0" encoding="utf-8"?>
<RootNotice>
  <lawState><lawid>1</lawid></lawState>
  <loginnotice>
    <notice><title>Welcome</title><content>The demo court opens its gates.</content><image></image><url></url></notice>
  </loginnotice>
</RootNotice>
XML
account=
if [ "$road" = new_role ]; then account=--no-role; fi
if [ "$road" = first_battle ]; then account="--no-role --first-battle"; fi
"$build/testing/vermilion-test-server" --port 0 --seconds 180 $account \
    --serverlist "$work/serverlist.xml" --notices "$work/login_notice.xml" \
    --fight-config content/package/extraconfig/fight_config.qmr > "$work/server.log" 2>&1 &
server_pid=$!
i=0
until grep -q "server list at" "$work/server.log"; do
    i=$((i + 1))
    if [ $i -gt 600 ]; then echo "demo: the test server did not start" >&2; cat "$work/server.log" >&2; exit 1; fi
    sleep 0.05
done
list_url=$(sed -n 's/^server list at //p' "$work/server.log")
notices_url=$(sed -n 's/^notices at //p' "$work/server.log")
cat content/scripts/demo_login.txt > "$work/road.txt"
case "$road" in new_role|first_battle) cat content/scripts/demo_new_role.txt > "$work/road.txt";; esac
if [ "$road" = campaign ]; then cat content/scripts/demo_campaign.txt >> "$work/road.txt"; fi
status=0
"$build/src/main/vermilion" --content "$(pwd)/content" --data "$work/data" --server-list "$list_url" \
    --notices "$notices_url" \
    --real-time --script "$work/road.txt" --log-level ${DEMO_LOG_LEVEL:-warning} || status=$?
# The server prints what it read once a half second: give it that long.
sleep 0.6
echo "--- what the test server read ---"
grep -v "^test server listening\|^server list at\|^notices at" "$work/server.log" || true
exit $status
