#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# Runs a hosted program in the terminal host and checks what it printed and how it ended: the
# exit status is Main's result, 1 after a library error or an exception, and otherwise what the
# process itself ended with.
# usage: terminal_host_test.sh CASE PROGRAM [EXPECTED-FILE]
#        terminal_host_test.sh --list   its cases, one a line (tests/support/list_cases.sh)
[ "${1-}" != --list ] || exec "$(dirname "$0")/support/list_cases.sh" "$0"
set -u
case_name=$1 program=$2 expected_file=${3:-}
export VANTRY_HOST=terminal
unset VANTRY_SNAPSHOT VANTRY_SCREEN
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL [$case_name]: $*"; exit 1; }

# expect NAME ACTUAL EXPECTED: byte-for-byte comparison with a readable diff on failure.
expect() {
    if [ "$2" != "$3" ]; then
        diff <(printf '%s' "$3") <(printf '%s' "$2")
        fail "$1 differs (< expected, > actual)"
    fi
}

# run PROBE [VAR=VALUE...]: sets out, err, status (stdout and stderr apart), err without the
# at-lines that name the probe's own lines (tests/faults_test.sh checks those). A program still
# running after $limit seconds has hung: that fails the case.
limit=20
run() {
    env PROBE="$1" "${@:2}" timeout "$limit" "$program" >"$scratch/out" 2>"$scratch/err" </dev/null
    status=$?
    [ "$status" -ne 124 ] || fail "PROBE=$1${2:+ ${*:2}}: still running after $limit s; stdout: $(head -c 200 "$scratch/out")"
    out=$(cat "$scratch/out"; echo x); out=${out%x}
    err=$(grep -v '^  at ' "$scratch/err"; echo x); err=${err%x}
}

want_status=0
case $case_name in
listing)  # group: listing
    "$program" >"$scratch/out" 2>"$scratch/err" </dev/null
    status=$?
    cmp "$scratch/out" "$expected_file" || { diff "$expected_file" "$scratch/out"; fail "listing differs"; }
    [ ! -s "$scratch/err" ] || fail "stderr not empty: $(cat "$scratch/err")"
    ;;
return7)
    run return7
    expect stdout "$out" ""; expect stderr "$err" ""
    want_status=7
    ;;
error-after-output)
    run error-after-output
    expect stdout "$out" $'before\nfrom printf\nhalf '
    expect stderr "$err" $'Error: boom\n'
    PROBE=error-after-output "$program" >"$scratch/both" 2>&1 </dev/null
    expect "merged output" "$(cat "$scratch/both")" $'before\nfrom printf\nhalf Error: boom\n  at host_probe.cpp:55 in Main'
    want_status=1
    ;;
other-exception)
    # An exception that leaves Main is one error line, its type and what() of a std::exception.
    while IFS='|' read -r probe want_out want_err; do
        run "$probe"
        want=$(printf "$want_out"; echo x)
        expect "stdout of $probe" "$out" "${want%x}"
        expect "stderr of $probe" "$err" "$want_err"$'\n'
        [ "$status" -eq 1 ] || fail "PROBE=$probe: exit status $status, expected 1"
    done <<'TABLE'
other-exception|kept\n|Error: std::runtime_error: from the program
out-of-range||Error: std::out_of_range: vector::_M_range_check: __n (which is 10) >= this->size() (which is 3)
throw-int||Error: int
throw-text||Error: const char*: no such student
throw-string||Error: std::string: grade out of range: 120
TABLE
    want_status=1
    ;;
statuses)
    # How the process ended, as a grader's shell sees it, with what was written before it (also
    # what was still in the buffer, with no newline) and, after a crash, the console's Error
    # line. A sanitized build would turn the crash into its own report.
    while IFS='|' read -r probe want_out want_err want; do
        run "$probe" ASAN_OPTIONS=handle_segv=0:handle_sigfpe=0 TSAN_OPTIONS="${TSAN_OPTIONS:-}:handle_segv=0:handle_sigfpe=0"
        expect "stdout of $probe" "${out}x" "$(printf "$want_out"; echo x)"
        expect "stderr of $probe" "${err}x" "$(printf "$want_err"; echo x)"
        [ "$status" -eq "$want" ] || fail "PROBE=$probe: exit status $status, expected $want; stderr: $err"
    done <<'TABLE'
exit3|leaving\n||3
segv|crashing\n|Error: the program was stopped by SIGSEGV (segmentation fault)\n  sent by raise() or kill(), not by a fault\n|139
abort|aborting\n|Error: the program was stopped by SIGABRT (aborted)\n  abort() was called\n|134
divide|ratio|Error: the program was stopped by SIGFPE (arithmetic error)\n  integer division by zero\n|136
null-write|wrote |Error: the program was stopped by SIGSEGV (segmentation fault)\n  null pointer dereference (address 0x0)\n|139
exit-graphics|drawn\n||0
console-size|resized\n||0
TABLE
    ;;
checks)
    # A student's program is built with the standard library's index checks, and a division by
    # zero the optimiser can prove stays a division: its fault is the processor's.
    run index-past-end
    expect "stdout of index-past-end" "$out" "total "
    expect "stderr of index-past-end" "$err" $'Error: the program was stopped by SIGABRT (aborted)\n  index 3 is out of range for a std::vector of size 3\n'
    [ "$status" -eq 134 ] || fail "index-past-end: exit status $status, expected 134"
    run share ASAN_OPTIONS=handle_sigfpe=0 TSAN_OPTIONS="${TSAN_OPTIONS:-}:handle_sigfpe=0"
    expect "stderr of share" "$err" $'Error: the program was stopped by SIGFPE (arithmetic error)\n  integer division by zero\n'
    want_status=136  # SIGFPE, not the trap's SIGILL (132)
    ;;
invisible-platform)
    # A platform that shows nothing picks the terminal host, whatever the display: no one could
    # type the Return that the console would wait for.
    for platform in offscreen offscreen:configfile=/nonexistent minimal; do
        env -u VANTRY_HOST QT_QPA_PLATFORM="$platform" DISPLAY="${DISPLAY:-:4093}" PROBE=echo-once \
            timeout 20 "$program" >"$scratch/out" 2>/dev/null </dev/null
        status=$?
        [ "$status" -ne 124 ] || fail "QT_QPA_PLATFORM=$platform: still running after 20 s"
        expect "stdout with QT_QPA_PLATFORM=$platform" "$(cat "$scratch/out")" $'type a line: []'
        [ "$status" -eq 0 ] || fail "QT_QPA_PLATFORM=$platform: exit status $status"
    done
    ;;
interleaved)
    PROBE=interleaved "$program" >"$scratch/both" 2>&1 </dev/null
    status=$?
    want=""
    for i in 0 1 2; do want+="out printf $i"$'\n'"err fprintf $i"$'\n'"out cout $i"$'\n'"err cerr $i"$'\n'; done
    expect "merged output" "$(cat "$scratch/both"; echo x)" "${want}x"
    ;;
echo)
    printf 'one\ntwo words\n\nlast without newline' | PROBE=echo "$program" >"$scratch/out" 2>&1
    status=$?
    expect stdout "$(cat "$scratch/out")" $'[one]\n[two words]\n[]\n[last without newline]'
    ;;
cwd)
    # Started from elsewhere, the program runs in the folder that holds it.
    (cd "$scratch" && PROBE=cwd "$program" >"$scratch/out" 2>&1 </dev/null)
    status=$?
    expect "working directory" "$(cat "$scratch/out")" "$(cd "$(dirname "$program")" && pwd -P)"
    ;;
term)
    # TERM stays the one the program was started with, or none: the output may go to a terminal.
    TERM=vt100 PROBE=term "$program" >"$scratch/out" 2>&1 </dev/null
    expect "TERM" "$(cat "$scratch/out")" vt100
    env -u TERM PROBE=term "$program" >"$scratch/out" 2>&1 </dev/null
    status=$?
    expect "TERM when unset" "$(cat "$scratch/out")" "(unset)"
    ;;
no-display)
    # Without a display the program still runs, in the terminal; a display named but not there
    # is said first, in one line, and with VANTRY_HOST=window it is an error instead.
    while IFS='|' read -r display host want_status want; do
        env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY VANTRY_HOST="$host" DISPLAY="$display" PROBE=error-after-output \
            "$program" >"$scratch/both" 2>&1 </dev/null
        status=$?
        expect "output (DISPLAY='$display' VANTRY_HOST='$host')" "$(grep -v '^  at ' "$scratch/both")" "$(printf "$want")"
        [ "$status" -eq "$want_status" ] || fail "exit status $status with DISPLAY='$display', expected $want_status"
    done <<'TABLE'
||1|before\nfrom printf\nhalf Error: boom
:4093||1|Vantry: cannot open the display :4093; running without windows\nbefore\nfrom printf\nhalf Error: boom
:4093|window|1|Error: VANTRY_HOST=window: cannot open the display :4093
|window|1|Error: VANTRY_HOST=window: no display is named (DISPLAY is not set)
TABLE
    want_status=1
    ;;
interrupt)
    # The interrupt key ends a terminal-hosted program, as in any terminal program. Job control
    # gives the background job a default SIGINT disposition, as a shell gives a foreground job.
    set -m
    mkfifo "$scratch/ready"
    PROBE=wait "$program" >"$scratch/ready" 2>&1 </dev/null &
    pid=$!
    read -r -t 10 line <"$scratch/ready" || fail "program did not start"
    expect "start line" "$line" waiting
    kill -INT "$pid"
    wait "$pid"
    status=$?
    [ "$status" -eq 130 ] || fail "expected death by SIGINT (130), got $status"
    exit 0
    ;;
terminate-app)  # group: terminate
    # The call ExitGraphics and Quit end the application with: it ends this host too, at once,
    # and the line written before it is not lost.
    limit=10
    run terminate-app
    expect stdout "$out" $'terminating\n'; expect stderr "$err" ""
    ;;
text-on-thread | drawing-at-exit)
    # Drawing from threads of the program's own: the first text drawn on another thread than
    # Main's, or threads still drawing when Main returns. Every run ends cleanly.
    rounds=5
    [ "$case_name" = drawing-at-exit ] && rounds=10
    for ((round = 1; round <= rounds; round++)); do
        run "$case_name"
        [ "$status" -eq 0 ] || fail "run $round of $rounds: exit status $status; stderr: $err"
        expect "stderr of run $round" "$err" ""
    done
    ;;
virtual-screen)
    # No real screen: a virtual one, 1440 x 900 pixels at 72 dpi unless VANTRY_SCREEN says
    # WIDTHxHEIGHT or WIDTHxHEIGHT@DPI. A window half its width fits on it.
    # The desktop's scaling settings, which a grader's shell may export, change none of it.
    while IFS='|' read -r screen desktop want; do
        if [ "$screen" = - ]; then screen_setting=(); else screen_setting=(VANTRY_SCREEN="$screen"); fi
        run virtual-screen "${screen_setting[@]}" $desktop
        expect "output with VANTRY_SCREEN=$screen $desktop" "$out--- stderr, status $status"$'\n'"$err" \
            "$(printf "$want")"$'\n'"--- stderr, status 0"$'\n'
    done <<'TABLE'
-||screen 20 12.5\nresolution 72 72\npixels 1440 900\nwindow 10 3
1024x768@96||screen 10.6667 8\nresolution 96 96\npixels 1024 768\nwindow 5.33333 3
800x600||screen 11.1111 8.33333\nresolution 72 72\npixels 800 600\nwindow 5.55556 3
-|QT_FONT_DPI=96|screen 20 12.5\nresolution 72 72\npixels 1440 900\nwindow 10 3
-|QT_SCALE_FACTOR=2|screen 20 12.5\nresolution 72 72\npixels 1440 900\nwindow 10 3
1440x900@144|QT_FONT_DPI=72|screen 10 6.25\nresolution 144 144\npixels 1440 900\nwindow 5 3
TABLE
    ;;
svg-text)
    # An SVG picture with text in it: drawn into the snapshot, rectangle and letters both.
    mkdir -p "$scratch/app/Pictures"
    cp "$program" "$scratch/app/probe"
    program=$scratch/app/probe
    cat >"$scratch/app/Pictures/label.svg" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="120" height="40">
  <rect x="0" y="0" width="120" height="40" fill="#ffff00"/>
  <text x="8" y="30" font-family="sans-serif" font-size="24" fill="#0000ff">Label</text>
</svg>
SVG
    run label-picture VANTRY_SNAPSHOT="$scratch/shot.png"
    [ "$status" -eq 0 ] || fail "exit status $status; stderr: $err"
    expect stderr "$err" ""
    [ -s "$scratch/shot.png" ] || fail "no snapshot"
    # Yellow from the rectangle and blue from the letters.
    convert "$scratch/shot.png" -depth 8 rgb:- | python3 -c '
import sys
data = sys.stdin.buffer.read()
pixels = [data[i:i + 3] for i in range(0, len(data), 3)]
yellow = sum(1 for p in pixels if p == b"\xff\xff\x00")
blue = sum(1 for p in pixels if p[2] > 200 and p[0] < 60 and p[1] < 60)
print(yellow, blue)
sys.exit(0 if yellow > 1000 and blue > 50 else 1)' >"$scratch/counts" || fail "snapshot: yellow and blue pixels $(cat "$scratch/counts")"
    ;;
*)
    fail "unknown case"
    ;;
esac
[ "$status" -eq "$want_status" ] || fail "exit status $status, expected $want_status"
echo "ok [$case_name]"
