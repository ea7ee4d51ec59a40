#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# The graphics window under a real X server at a pinned resolution, driven with xdotool, and
# the terminal host's snapshot. The probe program writes what it sees to $PROBE_OUT.
# usage: graphics_test.sh CASE DPI PROGRAM
#        graphics_test.sh --list   its cases, one a line (tests/support/list_cases.sh)
[ "${1-}" != --list ] || exec "$(dirname "$0")/../support/list_cases.sh" "$0"
set -u
case_name=$1 dpi=$2 program=$3
source "$(dirname "$0")/xserver.sh"
export QT_FONT_DPI=$dpi PROBE_OUT=$scratch/probe.out

# Content rectangle and console placement from the resolution, at the default 7 x 4 inches.
expected=$(dirname "$0")/../support/expected.py
read -r top width height console_top <<<"$(python3 "$expected" placement "$dpi")"

probe_has() { grep -qx -- "$1" "$PROBE_OUT" 2>/dev/null; }
last_line() { tail -n 1 "$PROBE_OUT" 2>/dev/null; }
lines() { wc -l <"$PROBE_OUT" 2>/dev/null || echo 0; }

start() {  # start PROBE [VAR=VALUE...] [LAUNCHER...]: the app in the window host; sets pid
    local what=$1; shift
    rm -f "$PROBE_OUT"
    env PROBE="$what" "$@" "$program" >"$scratch/app.out" 2>&1 &
    pid=$!
}

# geometry WID: "X Y WIDTH HEIGHT" of the window's content, from xwininfo.
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                             /^ *Width/ {w=$NF} /^ *Height/ {h=$NF} END {print x, y, w, h}'
}

# click_at X Y: a press and release at a screen position.
click_at() { xdotool mousemove --sync "$1" "$2" click 1; }

# close_to GOT WANT: numbers equal to six significant digits.
close_to() { python3 -c "import sys; g, w = float('$1'), float('$2'); sys.exit(abs(g - w) > 1e-5 * max(1, abs(w)))"; }

quit_app() {
    press ctrl+q
    exits_with 0 "$pid" 10
}

# check_windows SECONDS: the graphics window shown within SECONDS at the top left, and the
# console moved below it and as wide, which the main thread does as it shows the window.
check_windows() {
    wait_for "$1" probe_has "ready $dpi" || fail "no window; probe: $(cat "$PROBE_OUT" 2>/dev/null)"
    wait_for "$1" window_shown "Probe Window" || fail "no window titled Probe Window"
    got=$(geometry "$(window_id "Probe Window")")
    [ "$got" = "0 $top $width $height" ] || fail "graphics window at $got, expected 0 $top $width $height"
    wait_for 5 bash -c "[ \"\$(xwininfo -id $(window_id "Console Window") | awk '/Absolute upper-left Y/ {print \$NF}')\" = $console_top ]" \
        || fail "console at $(geometry "$(window_id "Console Window")"), expected its top at $console_top"
    got=$(geometry "$(window_id "Console Window")")
    [ "$got" = "0 $console_top $width 250" ] || fail "console at $got, expected 0 $console_top $width 250"
}

case $case_name in
window)
    start_xserver
    start window
    check_windows 20
    quit_app
    ;;
window-busy)  # group: serial
    # The main thread is still taking in one long line when InitGraphics hands it the windows
    # to place, and the program has switched to screen coordinates by then: the windows land
    # where they always do. 300 KB is more than the console reads at once, and each read of a
    # line that long keeps its main thread busy for seconds. The program shares one CPU with a
    # busy loop, as on a loaded single-core machine; with a CPU to itself the main thread is
    # often in time anyway. The loop ends with this script, however it ends.
    start_xserver
    cpu=$(python3 -c 'import os; print(min(os.sched_getaffinity(0)))')
    taskset -c "$cpu" bash -c "while kill -0 $$ 2>/dev/null; do :; done" &
    busy_pid=$!
    pid=
    # The app, busy as it is, would take long to notice that its X server has gone.
    trap 'kill "$busy_pid" $pid 2>/dev/null; stop_xserver' EXIT
    for round in 1 2 3; do
        start window-busy PROBE_LINE_LENGTH=300000 taskset -c "$cpu"
        check_windows 60
        # Quit waits its turn behind the rest of the line on the shared CPU.
        press ctrl+q
        exits_with 0 "$pid" 60
        pid=
    done
    ;;
clicks)
    start_xserver
    start clicks
    wait_for 20 probe_has waiting || fail "program did not start"
    wait_for 10 console_shown || fail "no console"
    sleep 0.5
    # In the console, and on the bare screen above the window: neither ends the wait.
    click_console 40 120
    click_at 100 5
    sleep 0.5
    probe_has down && fail "a click outside the window ended WaitForMouseDown"
    xdotool mousemove --sync 50 $(( top + 50 )) mousedown 1
    wait_for 5 probe_has down || fail "a press in the window did not end WaitForMouseDown"
    sleep 0.3
    probe_has up && fail "WaitForMouseUp ended without a release"
    xdotool mouseup 1
    wait_for 5 probe_has up || fail "a release in the window did not end WaitForMouseUp"
    quit_app
    ;;
frames)  # group: 72
    # With a window manager's frames, neither window covers the other's content: the console
    # below the graphics window's frame, beside it when the screen has no room below, lower
    # when half of it fits below.
    start_xserver
    start_window_manager
    # frame_of TITLE: "LEFT TOP RIGHT BOTTOM" of the window's frame, from its content and the
    # extents the window manager published.
    frame_of() {
        local id extents
        id=$(window_id "$1")
        read -r x y w h < <(geometry "$id")
        extents=$(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
        read -r l r t b <<<"$extents"
        echo $(( x - l )) $(( y - t )) $(( x + w + r )) $(( y + h + b ))
    }
    for setting in PROBE_SIZE=7x4 PROBE_SIZE=10x11 QT_SCALE_FACTOR=2; do
        start window "$setting"
        wait_for 20 window_shown "Probe Window" || fail "$setting: no graphics window"
        wait_for 10 console_shown || fail "$setting: no console"
        sleep 1.5
        read -r gl gt gr gb < <(frame_of "Probe Window")
        read -r cl ct cr cb < <(frame_of "Console Window")
        [ "$cl" -ge "$gr" ] || [ "$ct" -ge "$gb" ] ||
            fail "$setting: the console's frame ($cl $ct $cr $cb) covers the graphics window's ($gl $gt $gr $gb)"
        [ "$cb" -le 900 ] && [ "$cr" -le 1440 ] || fail "$setting: the console ($cl $ct $cr $cb) is off the screen"
        quit_app
    done
    ;;
quick-clicks)
    # Clicks with no hold between press and release, as a touchpad's tap sends them: each
    # counts once, as the same clicks do in an event script.
    start_xserver
    start_window_manager
    start quick-clicks
    wait_for 20 probe_has waiting || fail "program did not start"
    wait_for 10 window_shown "Probe Window" || fail "no graphics window"
    sleep 0.5
    read -r x0 y0 _ < <(geometry "$(window_id "Probe Window")")
    script=$scratch/clicks.txt
    : >"$script"
    gaps=(0.15 0.3 0.5 0.6)
    for ((click = 1; click <= 12; click++)); do
        h=$(( 20 + click * 30 )) v=$(( 30 + (click % 4) * 40 ))
        gap=${gaps[$(( click % 4 ))]}
        xdotool mousemove --sync $(( x0 + h )) $(( y0 + v )) click 1
        printf 'click %d %d\nwait %s\n' "$h" "$v" "$gap" >>"$script"
        sleep "$gap"
    done
    wait_for 10 grep -q '^click 12 ' "$PROBE_OUT"
    sleep 0.5
    cp "$PROBE_OUT" "$scratch/desktop.out"
    press ctrl+q
    exits_with 0 "$pid" 10
    rm -f "$PROBE_OUT"
    PROBE=quick-clicks VANTRY_HOST=terminal VANTRY_SCREEN=1440x900@$dpi VANTRY_CLOCK=virtual VANTRY_EVENTS=$script \
        timeout 60 "$program" >"$scratch/terminal.out" 2>&1
    diff "$PROBE_OUT" "$scratch/desktop.out" || fail "the desktop's clicks differ from the script's (< script, > desktop)"
    ;;
pointer)
    start_xserver
    start pointer
    wait_for 20 probe_has waiting || fail "program did not start"
    sleep 0.5
    # sample PRESS-H PRESS-V HOLD THEN-X THEN-Y EXPECTED: press at content (H, V); hold the
    # button or not; move to screen (X, Y); the probe's sample half a second after the press.
    sample() {
        local n; n=$(lines)
        xdotool mousemove --sync "$1" $(( top + $2 )) mousedown 1
        [ "$3" = hold ] || xdotool mouseup 1
        xdotool mousemove "$4" "$5"  # no --sync: it waits forever when the pointer is there already
        wait_for 5 bash -c "[ \$(wc -l <'$PROBE_OUT') -ge $(( n + 2 )) ]" || fail "no sample"
        [ "$3" = hold ] && xdotool mouseup 1
        read -r cx cy sx sy button <<<"$(sed -n "$(( n + 1 ))p" "$PROBE_OUT")"
        read -r wcx wcy wsx wsy wbutton <<<"$6"
        for pair in "$cx $wcx" "$cy $wcy" "$sx $wsx" "$sy $wsy"; do
            close_to $pair || fail "sample $cx $cy $sx $sy $button, expected $6"
        done
        [ "$button" = "$wbutton" ] || fail "button $button, expected $wbutton (sample for $6)"
        wait_for 5 bash -c "[ \"\$(tail -n 1 '$PROBE_OUT')\" = waiting ]" || fail "probe stuck"
    }
    # pointer_at H V: what the probe should read at the window's pixel (H, V).
    pointer_at() { python3 "$expected" pointer "$dpi" "$1" "$2"; }
    # The top-left pixel: x 0 and y the window's height in inches; 0, 0 in pixels.
    sample 0 0 release 0 "$top" "0 4 0 0 up"
    sample 100 50 hold 100 $(( top + 50 )) "$(pointer_at 100 50) down"
    # Held in the window, then dragged above it: button up as far as the window is concerned.
    sample 10 10 hold 300 5 "$(pointer_at 300 $(( 5 - top ))) up"
    # Released and moved into the console below.
    sample 10 10 release 20 $(( console_top + 50 )) "$(pointer_at 20 $(( console_top + 50 - top ))) up"
    quit_app
    ;;
pauses)
    start_xserver
    start pauses
    wait_for 20 test -s "$PROBE_OUT" || fail "no timings"
    read -r long zero tiny <<<"$(last_line)"
    python3 -c "import sys; sys.exit(not (1500 <= $long < 1800))" || fail "Pause(1.5) took $long ms"
    python3 -c "import sys; sys.exit(not ($zero < 50 and $tiny < 50))" || fail "Pause(0) $zero ms, Pause(0.0004) $tiny ms"
    quit_app
    ;;
exit)
    start_xserver
    start exit
    exits_with 0 "$pid" 20
    probe_has exiting || fail "program did not run"
    probe_has "still running" && fail "ExitGraphics returned"
    ;;
quit-drawing)  # group: long
    # Quit lands while the student thread draws, refreshes and reads the pointer: every time,
    # status 0, no crash and no hang.
    start_xserver
    for ((round = 1; round <= 100; round++)); do
        start drawing
        wait_for 20 probe_has drawing || fail "round $round: program did not start"
        wait_for 10 console_shown || fail "round $round: no console"
        sleep "0.0$((RANDOM % 10))"
        press ctrl+q
        exits_with 0 "$pid" 10
    done
    ;;
quit-waiting)
    start_xserver
    start waiting
    wait_for 20 probe_has waiting || fail "program did not start"
    wait_for 10 console_shown || fail "no console"
    quit_app
    ;;
random)  # group: 72
    # VANTRY_SEED in the window host: the terminal host's numbers for it, every run; without it
    # each run has its own. A seed that cannot be used stops the program before its windows.
    PROBE=random VANTRY_HOST=terminal VANTRY_SEED=12 "$program" </dev/null >/dev/null 2>&1 || fail "terminal host: status $?"
    want=$(last_line)
    start_xserver
    numbers() {  # numbers [VAR=VALUE...]: sets got to the line a run in the window host writes
        start random "$@"
        wait_for 20 test -s "$PROBE_OUT" || fail "no numbers with $*"
        got=$(last_line)
        wait_for 10 console_shown || fail "no console"
        quit_app
    }
    numbers VANTRY_SEED=12
    [ "$got" = "$want" ] || fail "VANTRY_SEED=12 in the window: $got, not $want"
    numbers VANTRY_SEED=12
    [ "$got" = "$want" ] || fail "VANTRY_SEED=12 again: $got, not $want"
    numbers
    first=$got
    numbers
    [ "$got" != "$first" ] || fail "two runs without a seed gave the same numbers: $got"
    start random VANTRY_SEED=twelve
    exits_with 1 "$pid" 10
    [ "$(cat "$scratch/app.out")" = "Error: VANTRY_SEED=twelve is not a whole number from -2147483648 to 2147483647" ] ||
        fail "a bad seed: $(cat "$scratch/app.out")"
    ;;
elapsed)  # group: 72
    # The time since the start in the window host, on the real clock: a pause's worth after it.
    start_xserver
    start elapsed
    wait_for 20 test -s "$PROBE_OUT" || fail "no times"
    read -r before after <<<"$(last_line)"
    python3 -c "import sys; sys.exit(not (0 <= $before < 5 and 0.3 <= $after - $before < 5))" || fail "times $before, $after"
    quit_app
    ;;
snapshot)  # group: terminal
    # The terminal host: no window, the buffer as a PNG when the program ends.
    export VANTRY_HOST=terminal VANTRY_SNAPSHOT=$scratch/shot.png
    PROBE=size "$program" >"$scratch/app.out" 2>&1 </dev/null || fail "exit status $?"
    [ "$(identify -format '%m %w %h' "$VANTRY_SNAPSHOT")" = "PNG 504 288" ] || fail "snapshot: $(identify "$VANTRY_SNAPSHOT")"
    [ "$(convert "$VANTRY_SNAPSHOT" -format '%[fx:minima]' info:)" = 1 ] || fail "snapshot is not all white"
    # Waiting for the mouse is an error there, not a wait forever, and the status says so.
    PROBE=waiting timeout 10 "$program" >"$scratch/app.out" 2>"$scratch/app.err" </dev/null
    status=$?
    [ "$status" -eq 1 ] || fail "exit status $status after the error, expected 1"
    [ "$(grep -v "^  at " "$scratch/app.err")" = "Error: WaitForMouseDown: no graphics window to click in" ] || fail "stderr: $(cat "$scratch/app.err")"
    ;;
sizes)  # group: terminal
    # The window size's units, in the terminal host (72 pixels per inch there).
    export VANTRY_HOST=terminal
    while read -r system size w h r; do
        want="$w $h $r"
        rm -f "$PROBE_OUT"
        if [ "$size" = - ]; then
            PROBE=size PROBE_SYSTEM=$system "$program" </dev/null >/dev/null 2>&1
        else
            PROBE=size PROBE_SYSTEM=$system PROBE_SIZE=$size "$program" </dev/null >/dev/null 2>&1
        fi
        [ "$(last_line)" = "$want" ] || fail "$system $size: got $(last_line), expected $want"
    done <<'TABLE'
cartesian - 7 4 72
screen - 504 288 72
screen 400x300 400 300 72
cartesian 3x2 3 2 72
screen 3x2 3 2 72
TABLE
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
echo "PASS [$case_name at $dpi dpi]"
