#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# The graphics window as a desktop user meets it, under a private X server with or without a
# window manager (Openbox): quitting from it, typing into it, its keys read by the program, its
# controls, a window larger than the screen, the button of a drag from outside, scaled screens,
# and the display going away.
# usage: window_test.sh CASE PROBE-PROGRAM HOUSE-PROGRAM
#        window_test.sh --list   its cases, one a line (tests/support/list_cases.sh)
[ "${1-}" != --list ] || exec "$(dirname "$0")/../support/list_cases.sh" "$0"
set -u
case_name=$1 program=$2 house=$3
source "$(dirname "$0")/xserver.sh"
export QT_FONT_DPI=72 PROBE_OUT=$scratch/probe.out
expected=$(dirname "$0")/../support/expected.py
top=$(python3 "$expected" placement 72 | cut -d' ' -f1)  # The content's top at 72 dpi.

probe_has() { grep -qx -- "$1" "$PROBE_OUT" 2>/dev/null; }

start() {  # start PROBE [VAR=VALUE...]: the probe in the window host; sets pid
    local what=$1; shift
    rm -f "$PROBE_OUT"
    env PROBE="$what" "$@" "$program" >"$scratch/app.out" 2>"$scratch/app.err" &
    pid=$!
    wait_for 20 test -s "$PROBE_OUT" || fail "$what: program did not start"
    wait_for 10 window_shown "Probe Window" || fail "$what: no graphics window"
    gwid=$(window_id "Probe Window")
}

# geometry WID: "X Y WIDTH HEIGHT" of the window's content, from xwininfo.
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                             /^ *Width/ {w=$NF} /^ *Height/ {h=$NF} END {print x, y, w, h}'
}

# in_graphics_window KEY...: keys pressed with the graphics window focused.
in_graphics_window() { xdotool windowfocus --sync "$gwid" key --clearmodifiers "$@"; }

case $case_name in
quit-keys)
    # A program that never writes, drawing, pausing or waiting for a click: its console shows
    # all the same, and Ctrl+Q in the graphics window quits.
    start_xserver
    for what in alone-drawing alone-pause alone-mouse; do
        start "$what"
        wait_for 10 console_shown || fail "$what: no console window"
        in_graphics_window ctrl+q
        exits_with 0 "$pid" 10
    done
    ;;
close)
    # The window manager's close, by its close action (wmctrl -c) and by Alt+F4, quits with 0.
    start_xserver
    start_window_manager
    for what in alone-drawing alone-pause alone-mouse; do
        start "$what"
        wmctrl -c "Probe Window"
        exits_with 0 "$pid" 10
    done
    start alone-drawing
    wmctrl -a "Probe Window"
    in_graphics_window alt+F4
    exits_with 0 "$pid" 10
    ;;
hide-key)
    # Ctrl+H in the graphics window minimises it; minimised, it can still be closed.
    start_xserver
    start_window_manager
    start alone-pause
    in_graphics_window ctrl+h
    wait_for 5 bash -c "xprop -id $gwid _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN" \
        || fail "Ctrl+H did not minimise the window: $(xprop -id "$gwid" _NET_WM_STATE)"
    wmctrl -c "Probe Window"
    exits_with 0 "$pid" 10
    ;;
controls)
    # Fixed size, no maximise; minimise and close offered: in the hints any window manager
    # reads (the Motif hints: functions 8 minimise, 16 maximise, 32 close; decorations 64 the
    # maximise button; and a minimum size equal to the maximum), and in what Openbox allows.
    start_xserver
    start_window_manager
    start alone-pause
    read -r flags functions decorations <<<"$(xprop -id "$gwid" _MOTIF_WM_HINTS | sed 's/.*= //; s/,//g' | awk '{print $1, $2, $3}')"
    (( (flags & 3) == 3 && (functions & 8) && (functions & 32) && !(functions & 16) && !(decorations & 64) )) \
        || fail "Motif hints: $(xprop -id "$gwid" _MOTIF_WM_HINTS)"
    hints=$(xprop -id "$gwid" WM_NORMAL_HINTS)
    [ "$(grep -c 'specified m[a-z]* size: 504 by 288' <<<"$hints")" = 2 ] || fail "not of a fixed size: $hints"
    actions=$(xprop -id "$gwid" _NET_WM_ALLOWED_ACTIONS)
    for wanted in MINIMIZE CLOSE; do
        [[ $actions == *"_NET_WM_ACTION_$wanted"* ]] || fail "no $wanted: $actions"
    done
    for unwanted in MAXIMIZE_HORZ MAXIMIZE_VERT RESIZE; do
        [[ $actions == *"_NET_WM_ACTION_$unwanted"* ]] && fail "$unwanted offered: $actions"
    done
    wmctrl -c "Probe Window"
    exits_with 0 "$pid" 10
    ;;
keys)
    # Answers typed in the graphics window reach cin and show in the console; Return there
    # ends the finished program.
    start_xserver
    start typed
    wait_for 10 console_shown || fail "no console"
    xdotool mousemove --sync 100 $(( top + 100 )) click 1
    xdotool windowfocus --sync "$gwid" type --delay 20 "42"
    in_graphics_window Return
    wait_for 10 probe_has "got 42" || fail "cin did not get the typed line: $(cat "$PROBE_OUT")"
    wait_for 5 transcript_has "[Program finished" || fail "no finish line"
    transcript_has $'\n42\n' || fail "the typed line is not in the console: $(console_text)"
    in_graphics_window Return
    exits_with 0 "$pid" 10
    ;;
read-keys)
    # Once the program has read a key, what is typed in the graphics window is its own: WaitForKey
    # gives each key by its name, Shift and F3 (a menu entry's key elsewhere) included, a key
    # held down once, and none
    # of it reaches cin, which gets only what is typed in the console. Once the program has
    # ended, Return in the graphics window reaches the finish line again. (A program that never
    # reads keys gets them in the console: the keys case.)
    start_xserver
    start read-keys
    wait_for 10 console_shown || fail "no console"
    wait_for 5 probe_has "reading keys" || fail "the program did not start reading keys"
    in_graphics_window a Left F3 shift+1 Escape
    xdotool windowfocus --sync "$gwid" keydown Right sleep 1.5 keyup Right  # held past its repeats: once
    in_graphics_window Return
    wait_for 10 probe_has "key Return" || fail "WaitForKey did not give Return: $(cat "$PROBE_OUT")"
    got=$(grep '^key ' "$PROBE_OUT" | tr '\n' ' ')
    [ "$got" = "key a key Left key F3 key Shift key ! key Escape key Right key Return " ] || fail "WaitForKey gave: $got"
    type_line typed
    wait_for 10 probe_has "got typed" || fail "cin got what was typed in the graphics window: $(cat "$PROBE_OUT")"
    wait_for 5 transcript_has "[Program finished" || fail "no finish line"
    in_graphics_window Return
    exits_with 0 "$pid" 10
    ;;
poll-keys)
    # KeyIsDown follows each key while it is held, however long (its repeats are no releases),
    # by the name its press had (Shift let go before 1: "!" still); a key held as the graphics
    # window loses the keyboard comes up. The menus' keys with Ctrl still work: Ctrl+Q quits.
    start_xserver
    start poll-keys
    wait_for 10 console_shown || fail "no console"
    wait_for 5 probe_has polling || fail "the program did not start polling"
    keys() { xdotool windowfocus --sync "$gwid" "$@"; }
    keys keydown Left
    wait_for 5 probe_has "Left down" || fail "Left did not read as down: $(cat "$PROBE_OUT")"
    sleep 1.5  # past the X server's delay before a held key repeats
    probe_has "Left up" && fail "Left read as up while it was held: $(cat "$PROBE_OUT")"
    keys keyup Left
    wait_for 5 probe_has "Left up" || fail "Left did not read as up: $(cat "$PROBE_OUT")"
    keys keydown shift sleep 0.2 keydown 1 sleep 0.2 keyup shift sleep 0.2 keyup 1
    wait_for 5 probe_has "! up" || fail "! did not come up: $(cat "$PROBE_OUT")"
    keys keydown a
    wait_for 5 probe_has "a down" || fail "a did not read as down: $(cat "$PROBE_OUT")"
    xdotool windowfocus --sync "$(window_id "Console Window")"
    wait_for 5 probe_has "a up" || fail "a held as the window lost the keyboard stayed down: $(cat "$PROBE_OUT")"
    xdotool keyup a
    got=$(grep -v polling "$PROBE_OUT" | tr '\n' ' ')
    [ "$got" = "Left down Left up Shift down ! down Shift up ! up a down a up " ] || fail "KeyIsDown read: $got"
    in_graphics_window ctrl+q
    exits_with 0 "$pid" 10
    ;;
big)
    # A window larger than the 1440 x 900 screen keeps its place; the console stays on the screen.
    start_xserver
    start big PROBE_SIZE=30x20
    cwid=
    wait_for 10 console_shown || fail "no console"
    cwid=$(window_id "Console Window")
    wait_for 5 bash -c "[ \"\$(xwininfo -id $cwid | awk '/Absolute upper-left Y/ {print \$NF}')\" = 650 ]" \
        || fail "console at $(geometry "$cwid"), expected its top at 650"
    read -r x y w h <<<"$(geometry "$cwid")"
    [ "$x $y $w $h" = "0 650 1440 250" ] || fail "console at $x $y $w $h, expected 0 650 1440 250"
    got=$(geometry "$gwid")
    [ "$got" = "0 $top 2160 1440" ] || fail "graphics window at $got, expected 0 $top 2160 1440"
    press ctrl+q
    exits_with 0 "$pid" 10
    ;;
button)
    # Pressed on the bare screen and dragged into the window: the button reads as down there.
    start_xserver
    start button
    wait_for 10 console_shown || fail "no console"
    wait_for 5 probe_has up || fail "no first reading"
    xdotool mousemove --sync 1200 800 mousedown 1
    xdotool mousemove --sync 100 $(( top + 100 ))
    wait_for 5 probe_has down || fail "the button read as up after a drag into the window"
    xdotool mouseup 1
    wait_for 5 bash -c "[ \"\$(tail -n 1 '$PROBE_OUT')\" = up ]" || fail "the button read as down after the release"
    press ctrl+q
    exits_with 0 "$pid" 10
    ;;
display-gone)
    # The X server ends while the program draws lines, arcs and text as fast as it can: one
    # line and status 1, every time, never a crash.
    for round in 1 2 3 4 5; do
        start_xserver
        start alone-busy
        sleep "0.$((RANDOM % 5))"
        kill "$xserver_pid"
        wait "$xserver_pid" 2>/dev/null
        xserver_pid=
        exits_with 1 "$pid" 20
        [ "$(cat "$scratch/app.err")" = "Error: the connection to the display was lost" ] \
            || fail "round $round: stderr: $(cat "$scratch/app.err")"
    done
    ;;
scaled-1 | scaled-1.5 | scaled-2)
    # SCALE device pixels to a unit of the desktop: the window and console placed at the real
    # pixel density, and the window's pixels equal to the terminal host's snapshot at it. The
    # screen is 1440 x 900 units of the desktop.
    scale=${case_name#scaled-}
    read -r dpi sw sh <<<"$(python3 "$expected" scaled "$scale")"
    unset QT_FONT_DPI
    if [ "$scale" = 2 ]; then export QT_SCALE_FACTOR=2; else export QT_FONT_DPI=$dpi; fi
    read -r wtop width height console_top <<<"$(python3 "$expected" placement "$dpi")"
    start_xserver "${sw}x${sh}x24"
    start window
    wait_for 10 probe_has "ready $dpi" || fail "resolution $(cat "$PROBE_OUT"), expected $dpi"
    got=$(geometry "$gwid")
    [ "$got" = "0 $wtop $width $height" ] || fail "graphics window at $got, expected 0 $wtop $width $height"
    cwid=$(window_id "Console Window")
    wait_for 5 bash -c "y=\$(xwininfo -id $cwid | awk '/Absolute upper-left Y/ {print \$NF}'); [ \$((y - $console_top)) -ge -1 ] && [ \$((y - $console_top)) -le 1 ]" \
        || fail "console at $(geometry "$cwid"), expected its top at $console_top"
    press ctrl+q
    exits_with 0 "$pid" 10
    # The house: the window's device pixels against the snapshot at the same resolution.
    env -u QT_FONT_DPI -u QT_SCALE_FACTOR HOUSE_SYSTEM=cartesian VANTRY_HOST=terminal VANTRY_SCREEN="${sw}x${sh}@$dpi" \
        VANTRY_SNAPSHOT="$scratch/terminal.png" "$house" </dev/null >"$scratch/terminal.out" 2>&1 \
        || fail "terminal host: $(cat "$scratch/terminal.out")"
    [ "$(identify -format '%w %h' "$scratch/terminal.png")" = "$width $height" ] || fail "snapshot: $(identify "$scratch/terminal.png")"
    HOUSE_SYSTEM=cartesian HOUSE_OUT=$scratch/drawn "$house" >"$scratch/window.out" 2>&1 &
    pid=$!
    wait_for 20 test -s "$scratch/drawn" || fail "the window host did not draw: $(cat "$scratch/window.out")"
    wait_for 10 window_shown House || fail "no window titled House"
    wait_for 5 window_shows House "$scratch/terminal.png" \
        || fail "window and snapshot differ in $(pixels_differing House "$scratch/terminal.png") pixels at $scale x"
    echo "window $(identify -format '%w x %h' "$scratch/window.png") at ${scale}x: $(pixels_differing House "$scratch/terminal.png") pixels differ from the snapshot"
    [ -n "${SCALED_SCREENSHOT:-}" ] && cp "$scratch/window.png" "$SCALED_SCREENSHOT"
    press Return
    exits_with 0 "$pid" 10
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
echo "PASS [$case_name]"
