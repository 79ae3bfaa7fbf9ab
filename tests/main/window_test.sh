#!/bin/sh
# The client's window (--window) under a virtual X server: the mouse's clicks and the keyboard's
# keys come through the X server (xdotool's synthetic events), never from inside the client.
#
# Usage: tests/main/window_test.sh BUILD_DIR click|gone|back|notice|type|scroll|no_display
#   click       the demo screen in a window resized to a landscape shape (the frame letterboxed
#               in the middle): a click on its OK button reaches the button ("clicked: ..."),
#               and a terminate signal closes the window, which quits the game
#   gone        the demo screen's window destroyed by another client, then the client's display
#               connection killed: each ends the run through the quit path, with status 0
#   back        the login screen: Escape is the back key (the quit question on the alert layer),
#               a click on the alert's OK quits the game and the client ends by itself
#   notice      the login notice popup of the demo's test server (publishing rights, then the
#               notices): a click on its OK once it takes touches turns to the notices, a second
#               one closes it, and the platform login goes on
#   scroll      the demo screen: the wheel over its list, and a drag on a row, scroll the rows
#   type        a rename popup: a click selects its name field, typed keys and Backspace edit it
#   no_display  DISPLAY and WAYLAND_DISPLAY unset, or a display nobody serves: one line on
#               standard error, status 5
# Skipped (status 77) when Xvfb is not installed.
set -eu
build=$1
mode=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
client=$build/src/main/vermilion
# The sanitized client's leak check at exit walks every thread's dynamic TLS, and the entry the
# display libraries' dlopen leaves there is out of its range: the checker itself crashes
# ("Tracer caught signal 11") after a wheel event. These runs test the window; the headless
# tests check the same code for leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
work=$(mktemp -d "${TMPDIR:-/tmp}/vermilion-window.XXXXXX")
xvfb_pid=
client_pid=
demo_server_pid=
cleanup() {
    if [ -n "$client_pid" ]; then kill "$client_pid" 2>/dev/null || true; fi
    if [ -n "$demo_server_pid" ]; then kill "$demo_server_pid" 2>/dev/null || true; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    for f in "$work"/out "$work"/err; do
        if [ -f "$f" ]; then echo "--- $f" >&2; grep -v "effect missing" "$f" >&2 || true; fi
    done
    exit 1
}

# No display named, then one named that no server serves: each time one line on standard error
# that says so, and status 5.
if [ "$mode" = no_display ]; then
    unserved=900
    while [ -e "/tmp/.X11-unix/X$unserved" ]; do unserved=$((unserved + 1)); done
    for display in '' ":$unserved"; do
        status=0
        if [ -z "$display" ]; then
            env -u DISPLAY -u WAYLAND_DISPLAY "$client" --data "$work/data" --window --frames 3 \
                > "$work/out" 2> "$work/err" || status=$?
            expected="no display to open a window on"
        else
            env -u WAYLAND_DISPLAY DISPLAY="$display" "$client" --data "$work/data" --window \
                --frames 3 > "$work/out" 2> "$work/err" || status=$?
            expected="the display '$display' cannot be opened"
        fi
        [ "$status" -eq 5 ] || fail "display '$display': status $status, not 5"
        grep -v "^\[.*\] \[info\]" "$work/err" > "$work/said" || true
        [ "$(wc -l < "$work/said")" -eq 1 ] || fail "display '$display': not one line on standard error"
        grep -q "^vermilion: --window: $expected" "$work/said" || fail "the line does not say so"
        [ ! -s "$work/out" ] || fail "display '$display': the game started"
        echo "display '$display': $(cat "$work/said")"
    done
    exit 0
fi

if ! command -v Xvfb > /dev/null; then
    echo "SKIPPED: Xvfb is not installed (Debian's xvfb; tools/bootstrap installs it)"
    exit 77
fi
command -v xdotool > /dev/null || fail "xdotool is not installed (tools/bootstrap installs it)"

# Waits (10 s at most, or the seconds given second) until the pattern is in the client's output;
# fails if the client ends.
wait_for() {
    waited=0
    until grep -q "$1" "$work/out"; do
        kill -0 "$client_pid" 2>/dev/null || fail "the client ended before '$1'"
        waited=$((waited + 1))
        [ $waited -le $((${2:-10} * 20)) ] || fail "no '$1' within ${2:-10} s"
        sleep 0.05
    done
}
# Waits (10 s at most, or the seconds given) for the client to end; sets client_status.
wait_end() {
    waited=0
    while kill -0 "$client_pid" 2>/dev/null; do
        waited=$((waited + 1))
        [ $waited -le $((${1:-10} * 20)) ] || fail "the client did not end within ${1:-10} s"
        sleep 0.05
    done
    client_status=0
    wait "$client_pid" || client_status=$?
    client_pid=
}
# Clicks the game screen's point (x right, y down from the top, in screen pixels) through the
# letterbox the window shows it in: the same fit as the client's own, computed here. With a third
# argument 0 the pointer only moves there.
click_at() {
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    set -- $(awk -v W="$WIDTH" -v H="$HEIGHT" -v x="$1" -v y="$2" 'BEGIN {
        s = W / 640; if (H / 960 < s) s = H / 960
        w = int(640 * s + 0.5); h = int(960 * s + 0.5)
        printf "%d %d\n", (W - w) / 2 + x * s, (H - h) / 2 + y * s }')
    if [ "${3:-1}" -eq 0 ]; then
        xdotool mousemove --window "$wid" "$1" "$2"
    else
        xdotool mousemove --window "$wid" "$1" "$2" click 1
    fi
}

# Starts the client on the demo screen in a window, with any further options given, and waits
# for its first frame; sets client_pid and wid (the window's id).
open_demo_window() {
    "$client" --data "$work/data" --content "$root/content" --screen demo/DemoScreen \
        --window --seconds 60 --log-level warning "$@" > "$work/out" 2> "$work/err" &
    client_pid=$!
    wait_for "^window: showing the 640 x 960 screen"
    wid=$(timeout 10 xdotool search --sync --name '^Vermilion$' | head -n 1)
    [ -n "$wid" ] || fail "no window named Vermilion"
}

# A virtual screen of its own on a display number the server picks and names when ready.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
xvfb_pid=$!
waited=0
until [ -s "$work/display" ]; do
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start"; }
    waited=$((waited + 1))
    [ $waited -le 200 ] || fail "Xvfb did not start within 10 s"
    sleep 0.05
done
DISPLAY=:$(cat "$work/display")
export DISPLAY

case $mode in
    click)
        open_demo_window
        # Wider than tall: the frame is letterboxed with bars on both sides.
        xdotool windowsize "$wid" 900 500
        eval "$(xdotool getwindowgeometry --shell "$wid")"
        [ "$WIDTH" -eq 900 ] && [ "$HEIGHT" -eq 500 ] || fail "window not resized: $WIDTH x $HEIGHT"
        # The bar left of the picture takes no touch (where the button would be if the picture
        # were not centred); the OK button (its centre at 320, 200) does.
        xdotool mousemove --window "$wid" 167 104 click 1
        click_at 320 200
        wait_for "^clicked: UIRoot/DemoScreen(Clone)/BtnOk"
        [ "$(grep -c "^clicked:" "$work/out")" -eq 1 ] || fail "more than the one click landed"
        # SDL turns the signal into the window's close.
        kill -TERM "$client_pid"
        wait_end
        [ "$client_status" -eq 0 ] || fail "status $client_status after the close"
        grep -q "^window closed" "$work/out" || fail "the close was not seen"
        ;;
    gone)
        # The window destroyed by another client (xdotool windowclose), then, in a second run,
        # the client's connection to the display killed (xdotool windowkill): each time the
        # display's fault is said in a line, the run ends through the game's quit path with its
        # last lines, and the status is 0.
        for how in windowclose windowkill; do
            open_demo_window
            xdotool "$how" "$wid"
            wait_end 30
            [ "$client_status" -eq 0 ] || fail "$how: status $client_status"
            grep -q "^window: the .*display" "$work/out" || fail "$how: the display's fault was not said"
            grep -q "^window closed" "$work/out" || fail "$how: the close was not seen"
            grep -q "^the game quit: the run ends" "$work/out" || fail "$how: the game did not quit"
            grep -q "^window: [0-9]* frames shown" "$work/out" || fail "$how: no count of the frames shown"
            if grep -q "X Error\|X connection" "$work/err"; then fail "$how: the display library's error"; fi
            echo "$how: $(grep "^window: the" "$work/out")"
        done
        ;;
    back)
        "$client" --data "$work/data" --content "$root/content" --window --seconds 60 \
            --log-level warning > "$work/out" 2> "$work/err" &
        client_pid=$!
        wait_for "^opened: panels/LoginPanel"
        wid=$(timeout 10 xdotool search --sync --name '^Vermilion$' | head -n 1)
        [ -n "$wid" ] || fail "no window named Vermilion"
        xdotool key --window "$wid" Escape
        wait_for "^alert: Do you want to leave the game?"
        # The alert's OK, its centre at (430, 600); the game quits and the window with it.
        # The alert comes in over a few frames: a click that lands before it takes touches is
        # repeated, up to five times a second apart.
        tries=0
        until grep -q "on application quit" "$work/err"; do
            tries=$((tries + 1))
            [ $tries -le 5 ] || fail "the alert's OK did not quit the game"
            click_at 430 600
            waited=0
            while [ $waited -lt 20 ] && ! grep -q "on application quit" "$work/err"; do
                waited=$((waited + 1))
                sleep 0.05
            done
        done
        wait_end
        [ "$client_status" -eq 0 ] || fail "status $client_status after the quit"
        grep -q "on application quit" "$work/err" || fail "the game did not quit"
        grep -q "^window closed" "$work/out" && fail "the window was closed, not the game quit"
        ;;
    notice)
        # The demo's test server serves the notice board (scripts/demo_server.sh, as the sandbox
        # and make play use it). The script only waits and reports; the clicks come from
        # xdotool. Each click follows the report that the popup is idle (it has come in and
        # takes touches), so no click is repeated: one click, one page.
        . "$root/scripts/demo_server.sh"
        demo_work=$work/demo
        mkdir -p "$demo_work"
        demo_start_server
        popup="UIRoot/PopupCanvas/LoginNoticePopup(Clone)"
        title="$popup/Offset/ScrollFrame(Clone)/Top/Title"
        {
            echo "waitfor $popup/Offset/OK 20"
            echo "waitidle UIRoot"
            echo "dump $title"
            echo "waitfortext $title Notices"
            echo "waitidle UIRoot"
            echo "dump $title"
            # The platform login starts only once the notices are closed.
            echo "waitfor UIRoot/ContentCanvas/LoginPanel(Clone)/offset/BtnLogoutPlatform 20"
            echo "waitidle UIRoot"
            echo "dump UIRoot/PopupCanvas"
        } > "$work/notice.txt"
        demo_run_client --data "$demo_work/data" --window --seconds 240 --log-level warning \
            --script "$work/notice.txt" > "$work/out" 2> "$work/err" &
        client_pid=$!
        # A sanitized client on a busy machine takes seconds a picture: the bounds are wide.
        wait_for 'text="Publishing rights"' 120
        wid=$(timeout 10 xdotool search --sync --name '^Vermilion$' | head -n 1)
        [ -n "$wid" ] || fail "no window named Vermilion"
        # The OK button, its centre at (320, 630), on both pages.
        click_at 320 630
        wait_for 'text="Notices"' 60
        click_at 320 630
        wait_for '^PopupCanvas \[' 60
        # The script has ended: the client ends by itself.
        wait_end 60
        [ "$client_status" -eq 0 ] || fail "status $client_status after the script"
        sed -n '/^PopupCanvas \[/,$p' "$work/out" > "$work/popups"
        if grep -q "LoginNoticePopup" "$work/popups"; then fail "the notice popup is still open"; fi
        ;;
    type)
        field="UIRoot/PlayerRenamePopup(Clone)/offset/InputName"
        "$client" --data "$work/data" --content "$root/content" --screen panels/PlayerRenamePopup \
            --window --seconds 60 --log-level warning --dump "$field" > "$work/out" 2> "$work/err" &
        client_pid=$!
        wait_for "^window: showing the 640 x 960 screen"
        wid=$(timeout 10 xdotool search --sync --name '^Vermilion$' | head -n 1)
        [ -n "$wid" ] || fail "no window named Vermilion"
        # A click selects the name field (its centre at 320, 400); the keys go to it, however
        # soon after the click they come; then the OK button (200, 610), whose click ends the
        # test once everything before it has been handed on.
        click_at 320 400
        xdotool type --window "$wid" --delay 20 "Lan Yuu"
        xdotool key --window "$wid" BackSpace
        click_at 200 610
        wait_for "^clicked: UIRoot/PlayerRenamePopup(Clone)/offset/ButtonOK"
        kill -TERM "$client_pid"
        wait_end
        [ "$client_status" -eq 0 ] || fail "status $client_status after the close"
        grep -q 'UIInput value="Lan Yu"' "$work/out" || fail "the field does not hold 'Lan Yu'"
        ;;
    scroll)
        # The demo screen three times: as it opens, with the wheel turned three notches towards
        # the user over its list (a row at the point 320, 550), and with a row dragged up by
        # 100 pixels with the button held. The OK button's click after them shows that their
        # events were handed on, and the list's part of the last frame differs from the first
        # run's: the rows moved up.
        for way in none wheel drag; do
            open_demo_window --screenshot "$work/$way.png"
            case $way in
                wheel)
                    click_at 320 550 0
                    xdotool click --repeat 3 5
                    ;;
                drag)
                    click_at 320 550 0
                    xdotool mousedown 1
                    for y in 530 510 490 470 450; do click_at 320 $y 0; done
                    xdotool mouseup 1
                    ;;
            esac
            click_at 320 200
            wait_for "^clicked: UIRoot/DemoScreen(Clone)/BtnOk"
            kill -TERM "$client_pid"
            wait_end
            [ "$client_status" -eq 0 ] || fail "status $client_status after the close"
            if [ "$way" != none ]; then
                python3 "$root/tests/main/png_region.py" "$work/none.png" "$work/$way.png" \
                    180 460 460 700 || fail "the $way did not move the list"
            fi
        done
        ;;
    *) fail "unknown mode '$mode'" ;;
esac
echo "window test '$mode' passed"
grep -v "effect missing" "$work/out"
