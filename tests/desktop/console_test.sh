#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# The window host under a real X server, driven as a person would: xdotool types and presses
# keys, the clipboard reads the transcript back.
# usage: console_test.sh CASE PROGRAM [EXPECTED-LISTING]
#        console_test.sh --list   its cases, one a line (tests/support/list_cases.sh)
[ "${1-}" != --list ] || exec "$(dirname "$0")/../support/list_cases.sh" "$0"
set -u
case_name=$1 program=$2 expected=${3:-}
source "$(dirname "$0")/xserver.sh"
start_xserver

finish="[Program finished -- Hit RETURN to exit] "

# transcript_is TEXT: whether the console's whole transcript is TEXT. With at_lines=no, the
# at-lines of the reports (which line of the probe failed; the faults case checks them) are
# left out first.
at_lines=yes
shown() { console_text | if [ "$at_lines" = no ]; then sed '/^  at /d'; else cat; fi; }
transcript_is() { local t; t=$(shown; echo x) && [ "${t%x}" = "$1" ]; }

# expect_transcript TEXT SECONDS: the transcript becomes TEXT in time, or the test fails with
# the difference.
expect_transcript() {
    wait_for "$2" transcript_is "$1" && return 0
    diff <(printf '%s' "$1") <(shown) | head -20
    fail "transcript differs (< expected, > shown)"
}

case $case_name in
listing)  # group: listing
    "$program" >"$scratch/app.out" 2>&1 &
    pid=$!
    wait_for 60 transcript_has "$finish" || fail "no finish line; transcript: $(console_text)"
    want=$(cat "$expected"; printf '\n\n%s' "$finish"; echo x); want=${want%x}
    got=$(console_text; echo x); got=${got%x}
    [ "$got" = "$want" ] || { diff <(printf '%s' "$want") <(printf '%s' "$got"); fail "transcript differs"; }
    if [ -n "${VANTRY_SCREENSHOT:-}" ]; then
        press ctrl+End  # drops the selection that Select All made
        sleep 0.3
        import -window "$(window_id "Console Window")" "$VANTRY_SCREENSHOT"
    fi
    press Return
    exits_with 0 "$pid" 10
    ;;
echo)
    PROBE=echo-once "$program" >"$scratch/app.out" 2>&1 &
    pid=$!
    wait_for 20 transcript_has "type a line:" || fail "no prompt; transcript: $(console_text)"
    type_line "hello, world"
    wait_for 20 transcript_has "[hello, world]" || fail "no echo; transcript: $(console_text)"
    got=$(console_text)
    [[ $got == "type a line: hello, world"$'\n'"[hello, world]"* ]] || fail "transcript: $got"
    press Return
    exits_with 0 "$pid" 10
    ;;
quit-while-running)
    PROBE=wait "$program" >"$scratch/app.out" 2>&1 &
    pid=$!
    wait_for 20 transcript_has "waiting" || fail "program did not start; transcript: $(console_text)"
    press ctrl+q
    exits_with 0 "$pid" 10
    ;;
quit-racing-output)
    # Quit lands while the program writes to both streams: every time, status 0 and no hang.
    for ((round = 1; round <= 20; round++)); do
        PROBE=flood "$program" >"$scratch/app.out" 2>&1 &
        pid=$!
        wait_for 20 console_shown || fail "round $round: no console window"
        sleep "0.$((RANDOM % 4))"
        press ctrl+q
        exits_with 0 "$pid" 10
    done
    ;;
paste)
    # Text pasted from the clipboard becomes pending input, sent at the next Return.
    PROBE=echo-once "$program" >"$scratch/app.out" 2>&1 &
    pid=$!
    wait_for 20 transcript_has "type a line:" || fail "no prompt; transcript: $(console_text)"
    printf 'pasted words' | xclip -selection clipboard -i
    press ctrl+v
    wait_for 10 transcript_has "type a line: pasted words" || fail "no paste; transcript: $(console_text)"
    press Return
    wait_for 20 transcript_has "[pasted words]" || fail "no echo; transcript: $(console_text)"
    press Return
    exits_with 0 "$pid" 10
    ;;
about)
    # The application menu's first entry opens the about box; the program keeps running.
    PROBE=wait "$program" >"$scratch/app.out" 2>&1 &
    pid=$!
    wait_for 20 transcript_has "waiting" || fail "program did not start; transcript: $(console_text)"
    choose_from_application_menu "$pid" "xdotool search --onlyvisible --name '^About Vantry Project\$' >/dev/null" Down \
        || fail "no about box"
    kill -0 "$pid" || fail "the program ended"
    press ctrl+q
    exits_with 0 "$pid" 10
    ;;
quit-from-menu)
    # Open the application menu with the mouse, go up to its last entry, Quit, and choose it.
    PROBE=wait "$program" >"$scratch/app.out" 2>&1 &
    pid=$!
    wait_for 20 transcript_has "waiting" || fail "program did not start; transcript: $(console_text)"
    choose_from_application_menu "$pid" "! kill -0 $pid 2>/dev/null" Up || fail "Quit from the menu did not end the app"
    exits_with 0 "$pid" 10
    ;;
name-clash)  # group: name-clash
    # The program defines a function named like one of the library's own; the console still
    # has its menus, and Quit's shortcut ends the program.
    "$program" >"$scratch/app.out" 2>&1 &
    pid=$!
    wait_for 20 transcript_has "type a line:" || fail "program did not start; transcript: $(console_text)"
    press ctrl+q
    exits_with 0 "$pid" 10
    ;;
sync-off)  # group: long
    # A program that turns the C++ streams' synchronisation off waits for its input, and its
    # errors and the library's show, in order.
    PROBE=sync-off "$program" >"$scratch/app.out" 2>&1 &
    pid=$!
    wait_for 20 transcript_has "number: " || fail "no prompt; transcript: $(console_text)"
    type_line 42
    expect_transcript $'number: 42\nerr 42\nout 42\nError: library error\n  at host_probe.cpp:83 in Main\n\n\n'"$finish" 20
    press Return
    exits_with 0 "$pid" 10
    ;;
freopen)  # group: long
    # The program redirects its own input from a file and its errors to another.
    printf 'first line\nsecond line\n' >"$scratch/in.txt"
    PROBE=freopen PROBE_IN="$scratch/in.txt" PROBE_ERR="$scratch/err.txt" "$program" >"$scratch/app.out" 2>&1 &
    pid=$!
    expect_transcript $'read [first line] [second line\n]\n\n\n'"$finish" 20
    [ "$(cat "$scratch/err.txt")" = $'cerr to the file\nfprintf to the file' ] || fail "error file: $(cat "$scratch/err.txt")"
    press Return
    exits_with 0 "$pid" 10
    ;;
endings)  # group: long
    # However the program ends, the console stays with what it wrote and a line saying how it
    # ended, then the finish line; Return closes it. exit() twenty times over, since it used to
    # crash now and then, and once after the program made a static of its own: exit() destroys
    # no static under the running console, the toolkit's included, however late it was made. A
    # sanitized build must leave the crashes to the program.
    export ASAN_OPTIONS=handle_segv=0:handle_abort=0 TSAN_OPTIONS=${TSAN_OPTIONS:-}:handle_segv=0
    at_lines=no  # which instruction of the probe's faults depends on the build
    while IFS='|' read -r probe runs want; do
        for ((run = 1; run <= runs; run++)); do
            PROBE=$probe "$program" >"$scratch/app.out" 2>&1 &
            pid=$!
            wait_for 20 transcript_has "$finish" || fail "$probe, run $run: no finish line; transcript: $(console_text)"
            expect_transcript "$(printf "$want")"$'\n\n\n'"$finish" 5
            press Return
            exits_with 0 "$pid" 10
        done
    done <<'TABLE'
exit0|20|leaving\nProgram ended by exit(0)
exit3|1|leaving\nProgram ended by exit(3)
exit-after-static|1|leaving\nProgram ended by exit(0)
abort|1|aborting\nError: the program was stopped by SIGABRT (aborted)\n  abort() was called
segv|1|crashing\nError: the program was stopped by SIGSEGV (segmentation fault)\n  sent by raise() or kill(), not by a fault
overflow|1|recursing\nError: the program was stopped by SIGSEGV (segmentation fault)\n  stack overflow in Down: calls nested too deep (a recursion that never ends?)
out-of-range|1|Error: std::out_of_range: vector::_M_range_check: __n (which is 10) >= this->size() (which is 3)
TABLE
    ;;
exit-after-input)  # group: menu
    # exit(0) (and quick_exit) after lines typed into the console, as the classic menu does: the
    # output, the line saying how it ended, then Return quits with status 0. Several times over,
    # since it used to crash (the exit handlers ran on the program's thread against the console's).
    menus_shown() { [ "$(console_text | grep -o '2) Quit: ' | wc -l)" -ge "$1" ]; }
    # menu_ends WANT ANSWER...: each answer typed once its menu shows; then the transcript is
    # WANT and the finish line, and Return quits with status 0.
    menu_ends() {
        local want=$1 answer shown=0
        shift
        "$program" >"$scratch/app.out" 2>&1 &
        pid=$!
        for answer in "$@"; do
            shown=$((shown + 1))
            wait_for 20 menus_shown "$shown" || fail "menu $shown did not show; transcript: $(console_text)"
            type_line "$answer"
        done
        expect_transcript "$want"$'\n\n\n'"$finish" 20
        press Return
        exits_with 0 "$pid" 10
    }
    for ((round = 1; round <= 3; round++)); do
        menu_ends $'1) Hello  2) Quit: 1\nHello!\n1) Hello  2) Quit: 2\nGoodbye!\nProgram ended by exit(0)' 1 2
    done
    # quick_exit likewise, with what it wrote without a newline.
    menu_ends $'1) Hello  2) Quit: 9\nQuickly!\nProgram ended by quick_exit(3)' 9
    ;;
faults)  # group: faults
    # A beginner's runtime mistakes (tests/faults/, PROGRAM is their folder) report in the
    # console as in the terminal: what the program wrote stays, the report starts on a line of
    # its own, then the finish line. A prompt is answered once it shows.
    export ASAN_OPTIONS=handle_segv=0:handle_sigfpe=0:handle_abort=0:detect_leaks=0
    export TSAN_OPTIONS=${TSAN_OPTIONS:-}:handle_segv=0:handle_sigfpe=0:handle_abort=0
    while IFS='|' read -r fault prompt answer want; do
        "$program/fault_$fault" >"$scratch/app.out" 2>&1 &
        pid=$!
        if [ -n "$prompt" ]; then
            wait_for 20 transcript_has "$prompt" || fail "$fault: no prompt; transcript: $(console_text)"
            type_line "$answer"
        fi
        wait_for 20 transcript_has "$finish" || fail "$fault: no finish line; transcript: $(console_text)"
        expect_transcript "$(printf "$want")"$'\n\n\n'"$finish" 5
        press Return
        exits_with 0 "$pid" 10
    done <<'TABLE'
divide|How many marks? |0|How many marks? 0\nAverage: \nError: the program was stopped by SIGFPE (arithmetic error)\n  integer division by zero\n  at divide.cpp:11 in Main
index|||total \nError: the program was stopped by SIGABRT (aborted)\n  index 3 is out of range for a std::vector of size 3\n  at index.cpp:9 in Sum\n  at index.cpp:15 in Main
null|||Looking for 3\nmark \nError: the program was stopped by SIGSEGV (segmentation fault)\n  null pointer dereference (address 0x4)\n  at null.cpp:22 in Main
recursion|||fib(10) = \nError: the program was stopped by SIGSEGV (segmentation fault)\n  stack overflow in Fibonacci: calls nested too deep (a recursion that never ends?)\n  at recursion.cpp:7 in Fibonacci
assertion|||checking\nError: the program was stopped by SIGABRT (aborted)\n  assertion failed: age >= 0\n  at assertion.cpp:10 in Main
exception|||mark 51\nmark Error: std::runtime_error: no such student\n  at exception.cpp:8 in MarkOf\n  at exception.cpp:13 in Show\n  at exception.cpp:18 in Main
library_error|||reading\nError: StringToReal called on illegal number twelve\n  at library_error.cpp:8 in Main
thread_exception|||Error: the program was stopped by SIGABRT (aborted)\n  an exception nothing caught: std::logic_error: worker failed\n  at thread_exception.cpp:9 in Work
unsynced|||countedwarning: \nError: the program was stopped by SIGABRT (aborted)\n  index 4 is out of range for a std::vector of size 4\n  at unsynced.cpp:14 in Main
TABLE
    ;;
checked)  # group: checked
    # A checked build's report (tests/programs/checked_probe.cpp) comes after what the program
    # wrote, among its errors, and the console stays as after a crash; a program without a
    # mistake ends as any other.
    export TMPDIR=$scratch
    while IFS='|' read -r probe want; do
        PROBE=$probe "$program" >"$scratch/app.out" 2>&1 &
        pid=$!
        want=${want//@REPORT@/$scratch/vantry-check.$pid.txt}
        wait_for 30 transcript_has "$finish" || fail "$probe: no finish line; transcript: $(console_text)"
        expect_transcript "$(printf "$want")"$'\n\n\n'"$finish" 5
        press Return
        exits_with 0 "$pid" 10
    done <<'TABLE'
overflow|before\nError: heap-buffer-overflow: the program read 4 bytes just past the end of a block of 8 bytes\n  at checked_probe.cpp:12 in Last\n  at checked_probe.cpp:25 in Main\n  (the sanitizer's full report: @REPORT@)
leak|before\nError: memory leak: a block of 32 bytes was never deleted; it was made\n  at checked_probe.cpp:16 in Kept\n  at checked_probe.cpp:30 in Main\n  (the sanitizer's full report: @REPORT@)
none|before
TABLE
    [ ! -e "$scratch/vantry-check.$pid.txt" ] || fail "a report without a mistake: $(cat "$scratch/vantry-check.$pid.txt")"
    ;;
order)  # group: long
    # 100,000 lines of output with error lines and parts of lines among them: the console shows
    # them in the order a terminal does (the terminal host's merged streams).
    VANTRY_HOST=terminal PROBE=order "$program" >"$scratch/terminal.txt" 2>&1 </dev/null || fail "terminal run failed"
    # A scrollback that keeps it all: the comparison is of every line.
    VANTRY_SCROLLBACK=200000 PROBE=order "$program" >"$scratch/app.out" 2>&1 &
    pid=$!
    wait_for 60 transcript_has "$finish" || fail "no finish line within 60 s"
    expect_transcript "$(cat "$scratch/terminal.txt"; printf '\n\n%s' "$finish")" 10
    press Return
    exits_with 0 "$pid" 10
    ;;
big-paste)  # group: long
    # About 1 MB pasted and sent with one Return, a 20,000-character line among its lines,
    # reaches the program byte for byte, however its reads split it.
    python3 - "$scratch/paste.txt" "$scratch/want.txt" <<'PY'
import sys
lines = ["x" * 20000] + ["line %05d %s" % (i, "abcdefghij" * 4) for i in range(19000)]
text = "\n".join(lines) + "\nend"
open(sys.argv[1], "w").write(text)
s = 0
for line in lines:
    for c in line.encode():
        s = (s * 31 + c) % 1000000007
open(sys.argv[2], "w").write("lines %d bytes %d sum %d" % (len(lines), sum(len(l) + 1 for l in lines), s))
PY
    PROBE=count-input "$program" >"$scratch/app.out" 2>&1 &
    pid=$!
    wait_for 20 console_shown || fail "no console window"
    xclip -selection clipboard -i <"$scratch/paste.txt"
    press ctrl+v Return
    wait_for 60 transcript_has "$(cat "$scratch/want.txt")" ||
        fail "expected $(cat "$scratch/want.txt"); the program said: $(console_text | grep -a '^lines ' | head -c 200)"
    press Return
    exits_with 0 "$pid" 10
    ;;
end-of-file)  # group: long
    # Ctrl+D on an empty line ends the input once; after std::cin.clear() the program reads again.
    PROBE=until-eof "$program" >"$scratch/app.out" 2>&1 &
    pid=$!
    wait_for 20 transcript_has "lines until end of file:" || fail "no prompt; transcript: $(console_text)"
    type_line one
    type_line two
    wait_for 10 transcript_has $'one\ntwo' || fail "lines not sent; transcript: $(console_text)"
    press ctrl+d
    wait_for 10 transcript_has "2 lines, then end of file" || fail "no end of file; transcript: $(console_text)"
    type_line again
    expect_transcript $'lines until end of file:\none\ntwo\n2 lines, then end of file\nagain\n[again]\n\n\n'"$finish" 10
    press Return
    exits_with 0 "$pid" 10
    ;;
window-at-start)
    # The console shows as the program starts, before it writes anything, and for the endless
    # loop that never writes at all.
    PROBE=quiet-then-print "$program" >"$scratch/app.out" 2>&1 &
    pid=$!
    started=$(date +%s%N)
    wait_for 20 console_shown || fail "no console window"
    shown_after=$(( ($(date +%s%N) - started) / 1000000 ))
    [ "$shown_after" -lt 2500 ] || fail "the console showed only after ${shown_after} ms, with the output"
    wait_for 20 transcript_has "done" || fail "no output; transcript: $(console_text)"
    press Return
    exits_with 0 "$pid" 10
    PROBE=spin "$program" >"$scratch/app.out" 2>&1 &
    pid=$!
    wait_for 20 console_shown || fail "no console window for the endless loop"
    kill -TERM "$pid"
    wait_for 10 transcript_has "Program stopped by SIGTERM" || fail "not stopped; transcript: $(console_text)"
    press Return
    exits_with 0 "$pid" 10
    ;;
stop)
    # Ctrl+C stops the program as in a terminal: its output stays, a line says so, it uses no
    # more time, and Return quits; with a selection Ctrl+C copies and the program runs on.
    stopped_transcript() { printf '%sProgram stopped by %s\n\n\n%s' "$1" "$2" "$finish"; }
    cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
    PROBE=spin "$program" >"$scratch/app.out" 2>&1 &
    pid=$!
    wait_for 20 console_shown || fail "no console window"
    press ctrl+c
    expect_transcript "$(stopped_transcript "" Ctrl+C)" 10
    # ThreadSanitizer holds a signal back until the thread next calls a function it watches,
    # which a bare loop never does: there the loop is stopped in name only.
    if [[ ${TSAN_OPTIONS:-} != *suppressions=* ]]; then
        before=$(cpu_ticks "$pid"); sleep 1; after=$(cpu_ticks "$pid")
        [ $((after - before)) -lt 30 ] || fail "the stopped program still runs: $((after - before)) ticks in 1 s"
    fi
    press Return
    exits_with 0 "$pid" 10

    PROBE=ticker "$program" >"$scratch/app.out" 2>&1 &
    pid=$!
    # More lines than the window shows, so that at the top the view no longer follows them.
    wait_for 20 transcript_has "tick 40" || fail "no ticks; transcript: $(console_text)"
    printf 'old' | xclip -selection clipboard -i
    press ctrl+Home shift+End ctrl+c
    sleep 0.3
    [ "$(xclip -o -selection clipboard)" = "tick 0" ] || fail "Ctrl+C did not copy the selection: $(xclip -o -selection clipboard)"
    transcript_has "Program stopped" && fail "Ctrl+C with a selection stopped the program"
    press ctrl+End
    kill -INT "$pid"
    wait_for 10 transcript_has "Program stopped by SIGINT" || fail "SIGINT did not stop it; transcript: $(console_text)"
    transcript=$(console_text)
    [[ $transcript == *$'\ntick '[0-9]*$'\nProgram stopped by SIGINT\n\n\n'"$finish" ]] || fail "transcript ends: ${transcript: -80}"
    # Asked again, it quits, as the user means it.
    kill -INT "$pid"
    exits_with 0 "$pid" 10

    # Stopped while it draws, holding the drawing buffer now and then: the app stays responsive.
    PROBE=draw-spin "$program" >"$scratch/app.out" 2>&1 &
    pid=$!
    wait_for 20 transcript_has "drawing" || fail "no drawing; transcript: $(console_text)"
    sleep 0.5
    press ctrl+End ctrl+c  # the first drops the selection that reading the transcript made
    expect_transcript "$(stopped_transcript $'drawing\n' Ctrl+C)" 10
    press Return
    exits_with 0 "$pid" 10
    ;;
paste-lines)
    # Pasted lines go to the program as each newline arrives; a last line without one waits for
    # Return; nothing more is sent. As in a terminal, output that comes meanwhile follows the
    # part of a line already pasted, which still goes with the rest of its line.
    PROBE=read-lines "$program" >"$scratch/app.out" 2>&1 &
    pid=$!
    wait_for 20 console_shown || fail "no console window"
    printf '1\n2\n3\n' | xclip -selection clipboard -i
    press ctrl+v
    expect_transcript $'1\n2\n3\n[1]\n[2]\n[3]\n' 10
    printf 'four\nfi' | xclip -selection clipboard -i
    press ctrl+v
    expect_transcript $'1\n2\n3\n[1]\n[2]\n[3]\nfour\nfi[four]\n' 10
    type_line ve
    press ctrl+d
    expect_transcript $'1\n2\n3\n[1]\n[2]\n[3]\nfour\nfi[four]\nve\n[five]\nend of input\n\n\n'"$finish" 10
    press Return
    exits_with 0 "$pid" 10
    ;;
type-ahead)
    # What is typed while the program computes is what it reads, once it asks.
    PROBE=compute-then-read "$program" >"$scratch/app.out" 2>&1 &
    pid=$!
    wait_for 20 transcript_has "computing" || fail "no output; transcript: $(console_text)"
    type_line 5
    expect_transcript $'computing\n5\nnumber? you typed 5\n\n\n'"$finish" 10
    press Return
    exits_with 0 "$pid" 10
    ;;
follow-output)
    # Scrolled up, the view stays put while the program prints on; a selection survives it.
    PROBE=ticker "$program" >"$scratch/app.out" 2>&1 &
    pid=$!
    wait_for 20 transcript_has "tick 40" || fail "no ticks; transcript: $(console_text)"
    press ctrl+Home shift+End
    sleep 0.3
    wid=$(window_id "Console Window")
    # The text only: the scroll bar's thumb moves as the text grows.
    geometry=$(xdotool getwindowgeometry --shell "$wid" | awk -F= '/WIDTH/ { w = $2 } /HEIGHT/ { h = $2 } END { print w - 30 "x" h - 40 "+0+40" }')
    import -window "$wid" -crop "$geometry" +repage "$scratch/before.png"
    sleep 1
    import -window "$wid" -crop "$geometry" +repage "$scratch/after.png"
    differing=$(compare -metric AE "$scratch/before.png" "$scratch/after.png" null: 2>&1)
    [ "$differing" = 0 ] || fail "the view moved while scrolled up: $differing pixels changed"
    xdotool windowfocus --sync "$wid" key --clearmodifiers ctrl+shift+c
    sleep 0.3
    [ "$(xclip -o -selection clipboard)" = "tick 0" ] || fail "the selection did not survive: $(xclip -o -selection clipboard)"
    press ctrl+q
    exits_with 0 "$pid" 10
    ;;
bad-scrollback)
    # A setting that cannot be used stops the program before it starts, as the grader's do.
    VANTRY_SCROLLBACK=abc PROBE=echo-once "$program" >"$scratch/app.out" 2>"$scratch/app.err" &
    pid=$!
    exits_with 1 "$pid" 10
    [ "$(cat "$scratch/app.err")" = "Error: VANTRY_SCROLLBACK=abc is not a number of lines above 0" ] ||
        fail "standard error: $(cat "$scratch/app.err")"
    [ ! -s "$scratch/app.out" ] || fail "the program ran: $(cat "$scratch/app.out")"
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
echo "ok [$case_name]"
