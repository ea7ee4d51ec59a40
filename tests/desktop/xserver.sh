# SPDX-License-Identifier: Zlib
# Sourced by the desktop tests: starts a private X server (Xvfb) for the test alone and stops
# it when the test's shell exits. Afterwards DISPLAY names it and helpers below drive the app.
# Needs: Xvfb, xdotool, xclip; Openbox and wmctrl for the tests with a window manager.

scratch=$(mktemp -d)
export XDG_RUNTIME_DIR=$scratch/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY VANTRY_HOST

xserver_pid= wm_pid=
stop_xserver() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
    [ -n "$xserver_pid" ] && kill "$xserver_pid" 2>/dev/null && wait "$xserver_pid" 2>/dev/null
    rm -rf "$scratch"
}
trap stop_xserver EXIT

fail() { echo "FAIL: $*"; exit 1; }

# wait_for SECONDS COMMAND...: retries COMMAND every 0.1 s until it succeeds or time runs out.
wait_for() {
    local deadline=$(( $(date +%s%N) + $1 * 1000000000 )); shift
    until "$@"; do
        [ "$(date +%s%N)" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# Xvfb picks a free display itself and tells which on the descriptor given to -displayfd.
# -noreset: a desktop always has clients, so its server never resets when the last one leaves;
# Xvfb would, and every short-lived client (a display check, xdotool) would pay for it.
# Each server tells in a file of its own, read once it holds a whole line: a test that starts
# servers one after another must never read the number of the one before (gone, or by now
# another test's), nor the empty file in the moment before the new server's shell opens it.
start_xserver() {
    local geometry=${1:-1440x900x24} told
    told=$(mktemp "$scratch/display.XXXXXX")
    Xvfb -displayfd 3 -screen 0 "$geometry" -nolisten tcp -noreset 3>"$told" 2>"$scratch/xvfb.log" &
    xserver_pid=$!
    wait_for 10 whole_line "$told" || fail "Xvfb did not start: $(cat "$scratch/xvfb.log")"
    export DISPLAY=:$(head -n 1 "$told")
}

# whole_line FILE: whether FILE holds a line with its newline.
whole_line() { [ "$(tail -c 1 "$1" | od -An -tx1)" = " 0a" ]; }

# start_window_manager: Openbox, with its stock settings, on the test's X server; returns once it
# manages windows. Needs: openbox.
start_window_manager() {
    HOME=$scratch openbox --sm-disable >"$scratch/openbox.log" 2>&1 &
    wm_pid=$!
    wait_for 10 bash -c "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'" \
        || fail "Openbox did not start: $(cat "$scratch/openbox.log")"
}

# window_id TITLE: the first mapped window with that title.
window_id() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }

# window_shown TITLE: whether a window with that title is mapped.
window_shown() { [ -n "$(window_id "$1")" ]; }

# pixels_differing TITLE PNG: how many pixels of the window's screenshot ($scratch/window.png)
# differ from PNG.
pixels_differing() {
    import -window "$(window_id "$1")" "$scratch/window.png" 2>/dev/null || return 1
    compare -metric AE "$scratch/window.png" "$2" null: 2>&1
}

# window_shows TITLE PNG: whether the window shows exactly PNG.
window_shows() { [ "$(pixels_differing "$1" "$2")" = 0 ]; }

console_shown() { [ -n "$(window_id "Console Window")" ]; }

# console_text: the console's whole transcript, through Select All and Copy and the clipboard.
# Ctrl+Shift+C copies, as in a terminal: Ctrl+C with nothing selected (an empty console) would
# stop the program.
console_text() {
    local wid
    wid=$(window_id "Console Window") || return 1
    [ -n "$wid" ] || return 1
    xdotool windowfocus --sync "$wid" key --clearmodifiers ctrl+a ctrl+shift+c
    sleep 0.2
    xclip -o -selection clipboard 2>/dev/null
}

# transcript_has TEXT: whether the console's transcript contains TEXT.
transcript_has() { local t; t=$(console_text) && [[ $t == *"$1"* ]]; }

# press KEY...: keys pressed in the console window, as from the keyboard.
press() { xdotool windowfocus --sync "$(window_id "Console Window")" key --clearmodifiers "$@"; }

# type_line TEXT: types TEXT into the console and presses Return.
type_line() {
    xdotool windowfocus --sync "$(window_id "Console Window")" type --delay 20 "$1"
    press Return
}

# open_application_menu PID: clicks the menu bar's first menu and waits for its popup to show
# (one more visible window of the app), so the keys that follow reach the menu.
open_application_menu() {
    local pid=$1 before
    before=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)
    click_console 40 8
    wait_for 5 bash -c "[ \$(xdotool search --onlyvisible --pid $pid 2>/dev/null | wc -l) -gt $before ]"
}

# choose_from_application_menu PID DONE-COMMAND KEY...: opens the application menu, moves with
# KEYs and chooses, until DONE-COMMAND succeeds; a loaded machine can drop a key the first time.
choose_from_application_menu() {
    local pid=$1 done=$2 attempt; shift 2
    for attempt in 1 2 3; do
        open_application_menu "$pid" || { xdotool key Escape; continue; }
        sleep 0.2
        xdotool key --delay 100 "$@" Return
        wait_for 5 bash -c "$done" && return 0
        xdotool key Escape  # closes the menu if it is still open
    done
    return 1
}

# click_console X Y: a click at (X, Y) pixels from the console window's top-left corner.
click_console() {
    xdotool mousemove --window "$(window_id "Console Window")" "$1" "$2" click 1
}

# exits_with STATUS PID SECONDS: the app ends by itself in time, with that status.
exits_with() {
    local want=$1 pid=$2 seconds=$3
    wait_for "$seconds" bash -c "! kill -0 $pid 2>/dev/null" || { kill -9 "$pid"; fail "app still running after ${seconds}s"; }
    wait "$pid"
    local status=$?
    [ "$status" -eq "$want" ] || fail "exit status $status, expected $want"
}
