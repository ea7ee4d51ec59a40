#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# What the console window shows of the text a program writes, and what it sends of the text typed,
# under a real X server, driven as a person would: xdotool types and presses keys and uses the
# menus, the clipboard reads the transcript back.
# usage: console_text_test.sh CASE PROGRAM
#        console_text_test.sh --list   its cases, one a line (tests/support/list_cases.sh)
[ "${1-}" != --list ] || exec "$(dirname "$0")/../support/list_cases.sh" "$0"
set -u
case_name=$1 program=$2
source "$(dirname "$0")/xserver.sh"
start_xserver

finish="[Program finished -- Hit RETURN to exit] "

# resident_mb PID: the process's resident memory in MB.
resident_mb() { awk '/^VmRSS:/ { print int($2 / 1024) }' "/proc/$1/status"; }

case $case_name in
utf8)
    # UTF-8 output shows as its characters, also when one is split between two writes; bytes
    # that are not UTF-8 show as Mac OS Roman; typed letters reach the program as UTF-8.
    PROBE=utf8 "$program" >"$scratch/app.out" 2>&1 &
    pid=$!
    wait_for 20 transcript_has "type a line:" || fail "no prompt; transcript: $(console_text)"
    got=$(console_text)
    want="café € ü"$'\n'"split €, Latin-1 cafÈ"$'\n'"łódź on the error stream"$'\n'"type a line: "
    [ "$got" = "$want" ] || fail "transcript: $got"
    # xdotool lends each letter without a key of its own a spare key code, and on a loaded
    # machine a key can come before the keyboard map that gives it its letter: so one letter at
    # a time, each again if it did not show.
    typed=""
    for letter in ł ó d ź; do
        for attempt in 1 2 3; do
            xdotool windowfocus --sync "$(window_id "Console Window")" type --delay 100 "$letter"
            wait_for 3 transcript_has "type a line: $typed$letter" && break
        done
        typed+=$letter
    done
    press Return
    wait_for 20 transcript_has "[łódź] 7 bytes" || fail "typed text not sent as UTF-8; transcript: $(console_text)"
    press Return
    exits_with 0 "$pid" 10
    ;;
carriage-return)
    # \r\n is one line break; a lone \r goes back to the start of the line, and what follows
    # overwrites it; Copy gives what is shown.
    PROBE=carriage-return "$program" >"$scratch/app.out" 2>&1 &
    pid=$!
    wait_for 20 transcript_has "type a line:" || fail "no prompt; transcript: $(console_text)"
    got=$(console_text)
    want="line"$'\n'"next"$'\n'"100%"$'\n'"Xide line"$'\n'"type a line: "
    [ "$got" = "$want" ] || fail "transcript: $(printf '%q' "$got")"
    type_line "ok"
    wait_for 20 transcript_has "[ok] 2 bytes" || fail "no echo; transcript: $(console_text)"
    press Return
    exits_with 0 "$pid" 10
    ;;
long-line)
    # A line of a million characters without spaces shows, and the window keeps answering: typed
    # lines reach the program at once, with the long line on screen.
    PROBE=long-line "$program" >"$scratch/app.out" 2>&1 &
    pid=$!
    wait_for 30 transcript_has "type a line:" || fail "the long line did not show"
    type_line "first"
    wait_for 10 transcript_has "[first] 5 bytes" || fail "typing stalled behind the long line"
    type_line "second"
    wait_for 10 transcript_has "[second] 6 bytes" || fail "typing stalled behind the long line"
    console_text | head -n 1 >"$scratch/first"
    [ "$(wc -c <"$scratch/first")" -eq 1000001 ] && [ "$(tr -d x <"$scratch/first")" = "" ] \
        || fail "the long line is not whole: $(wc -c <"$scratch/first") bytes"
    press Return
    exits_with 0 "$pid" 10
    ;;
scrollback)
    # An endless output loop runs for 6 s with a bound of 1000 lines: memory stays low, the
    # transcript holds the last lines in order under one line that says earlier output was
    # dropped, and Quit works.
    # A sanitizer build keeps freed memory aside for a while: only a little of it here.
    ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=8 \
        VANTRY_SCROLLBACK=1000 SECONDS_TO_RUN=6 PROBE=runaway "$program" >"$scratch/app.out" 2>&1 &
    pid=$!
    peak=0
    for ((second = 0; second < 7; second++)); do
        sleep 1
        rss=$(resident_mb "$pid") || fail "the app ended"
        [ "$rss" -gt "$peak" ] && peak=$rss
    done
    [ "$peak" -lt 250 ] || fail "resident memory reached $peak MB"
    wait_for 30 transcript_has "type a line:" || fail "the loop did not end; transcript: $(console_text | tail -n 3)"
    console_text >"$scratch/transcript"
    notice="[Earlier output was dropped: the console keeps the last 1000 lines]"
    [ "$(head -n 1 "$scratch/transcript")" = "$notice" ] || fail "first line: $(head -n 1 "$scratch/transcript")"
    [ "$(grep -cF "$notice" "$scratch/transcript")" -eq 1 ] || fail "the notice is there more than once"
    lines=$(wc -l <"$scratch/transcript")
    [ "$lines" -le 1001 ] || fail "$lines lines kept"
    last=$(sed -n 's/^stopped after \([0-9]*\)$/\1/p' "$scratch/transcript")
    [ -n "$last" ] || fail "no last line; transcript ends: $(tail -n 2 "$scratch/transcript")"
    # Every kept number follows the one before it, up to the last one printed.
    sed -n '2,/^stopped/p' "$scratch/transcript" | grep -v '^stopped' >"$scratch/numbers"
    awk -v last="$last" 'NR > 1 && $1 != prev + 1 { bad = 1 } { prev = $1 } END { exit bad || prev != last - 1 }' \
        "$scratch/numbers" || fail "kept output is not the last lines in order"
    press ctrl+q
    exits_with 0 "$pid" 10
    ;;
menu-escape)
    # A menu opened with the mouse and closed with Escape gives the keyboard back to the text.
    PROBE=echo "$program" >"$scratch/app.out" 2>&1 &
    pid=$!
    wait_for 20 transcript_has "type a line:" || fail "no prompt; transcript: $(console_text)"
    open_application_menu "$pid" || fail "the menu did not open"
    xdotool key Escape
    wait_for 5 bash -c "[ \$(xdotool search --onlyvisible --pid $pid 2>/dev/null | wc -l) -eq 1 ]" || fail "the menu stayed open"
    xdotool type --delay 20 "after the menu"
    xdotool key Return
    wait_for 20 transcript_has "[after the menu] 14 bytes" || fail "the typed line was lost; transcript: $(console_text)"
    press Return
    exits_with 0 "$pid" 10
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
echo "ok [$case_name]"
