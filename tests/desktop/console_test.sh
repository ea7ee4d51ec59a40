#!/usr/bin/env bash
# The window host under a real X server, driven as a person would: xdotool types and presses
# keys, the clipboard reads the transcript back.
# usage: console_test.sh CASE PROGRAM [EXPECTED-LISTING]
set -u
case_name=$1 program=$2 expected=${3:-}
source "$(dirname "$0")/xserver.sh"
start_xserver

case $case_name in
listing)
    "$program" >"$scratch/app.out" 2>&1 &
    pid=$!
    finish="[Program finished -- Hit RETURN to exit] "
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
name-clash)
    # The program defines a function named like one of the library's own; the console still
    # has its menus, and Quit's shortcut ends the program.
    "$program" >"$scratch/app.out" 2>&1 &
    pid=$!
    wait_for 20 transcript_has "type a line:" || fail "program did not start; transcript: $(console_text)"
    press ctrl+q
    exits_with 0 "$pid" 10
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
echo "ok [$case_name]"
