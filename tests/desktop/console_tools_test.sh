#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# The console window's zoom, find and save under a real X server, driven as a person would:
# xdotool presses the keys and turns the wheel, screenshots measure the text, the clipboard reads
# back what is selected, and saved files are read as they are on the disk.
# usage: console_tools_test.sh CASE PROGRAM (tests/programs/console_probe.cpp, PROBE=tools)
#        console_tools_test.sh --list   its cases, one a line (tests/support/list_cases.sh)
[ "${1-}" != --list ] || exec "$(dirname "$0")/../support/list_cases.sh" "$0"
set -u
case_name=$1 program=$2
source "$(dirname "$0")/xserver.sh"
start_xserver

finish="[Program finished -- Hit RETURN to exit] "
# What the probe writes before it waits for a line.
shown=$'measured in red: café\napple pie\nApple tart\ntype a line: '

# ink COLOUR: the width and height of the box around the console window's pixels of that colour
# (antialiased edges left out), as "W H"; "0 0" when there are none.
ink() {
    import -window "$(window_id "Console Window")" "$scratch/shot.png" 2>/dev/null || return 1
    local box
    box=$(convert "$scratch/shot.png" -fuzz 30% -fill white +opaque "$1" -trim -format '%w %h %@' info: 2>/dev/null)
    # An image with nothing left trims to a single pixel, whose box has no size.
    case $box in *" 0x0+"*|"") echo "0 0" ;; *) echo "${box% *}" ;; esac
}

# ink_pixels COLOUR: how many of the console window's pixels are of that colour.
ink_pixels() {
    import -window "$(window_id "Console Window")" "$scratch/shot.png" 2>/dev/null || return 1
    convert "$scratch/shot.png" -fuzz 30% -fill white +opaque "$1" -fill black -opaque "$1" \
        -format '%[fx:round(w*h*(1-mean))]' info: 2>/dev/null
}

# type_text TEXT: types TEXT where the console window's keyboard is, without Return.
type_text() { xdotool windowfocus --sync "$(window_id "Console Window")" type --delay 20 "$1"; }

# copied KEY...: the clipboard after KEYs and Ctrl+C in the console window.
copied() {
    printf 'nothing' | xclip -selection clipboard -i >/dev/null 2>&1  # else its server holds $(...) open
    press "$@" ctrl+c
    sleep 0.2
    xclip -o -selection clipboard 2>/dev/null
}

# expect_copied WANT KEY...: KEYs select WANT, as Ctrl+C copies it.
expect_copied() {
    local want=$1 got; shift
    got=$(copied "$@")
    [ "$got" = "$want" ] || fail "after $*: copied [$got], expected [$want]"
}

# wheel BUTTON: the wheel turned one notch (4 up, 5 down) over the text, with Ctrl held.
wheel() {
    xdotool mousemove --window "$(window_id "Console Window")" 200 150 keydown ctrl click "$1" keyup ctrl
}

# app_windows PID: the app's shown windows, one id a line.
app_windows() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | sort; }

# new_window PID BEFORE: waits for a window of the app not among BEFORE (ids a line) and prints it.
# Pop-ups do not count: the file name field's completion list is a window too, comes and goes as
# a name is typed and as the folder's listing arrives, and bears the application's name as the
# alert does; unlike a dialog or an alert it is override-redirect, a window no manager frames.
new_window() {
    local pid=$1 before=$2 id deadline=$(( $(date +%s) + 10 ))
    while [ "$(date +%s)" -le "$deadline" ]; do
        for id in $(comm -13 <(printf '%s\n' "$before") <(app_windows "$pid")); do
            framed "$id" && { sleep 0.3; echo "$id"; return 0; }
        done
        sleep 0.1
    done
    return 1
}

# framed ID: whether the window is one a window manager would frame (not override-redirect).
framed() { xwininfo -id "$1" 2>/dev/null | grep -q "Override Redirect State: no"; }

# open_save PID PATH: Ctrl+S, and PATH typed into the save dialog's name field; sets dialog.
open_save() {
    local pid=$1 path=$2 before
    before=$(app_windows "$pid")
    press ctrl+s
    dialog=$(new_window "$pid" "$before") || fail "no save dialog"
    [ "$(xdotool getwindowname "$dialog")" = "Save Transcript" ] || fail "the dialog is $(xdotool getwindowname "$dialog")"
    xdotool windowfocus --sync "$dialog" key --clearmodifiers ctrl+a
    xdotool windowfocus --sync "$dialog" type --delay 20 "$path"
}

# answer PID KEY: KEY pressed in the dialog; prints the window it opens, if any.
answer() {
    local before
    before=$(app_windows "$1")
    xdotool windowfocus --sync "$dialog" key --clearmodifiers "$2"
    new_window "$1" "$before"
}

# holds FILE TEXT: whether FILE holds exactly TEXT.
holds() { [ -f "$1" ] && cmp -s "$1" <(printf '%s' "$2"); }

# start_tools: the probe's tools mode, with its prompt shown; sets pid.
start_tools() {
    PROBE=tools "$@" "$program" >"$scratch/app.out" 2>&1 &
    pid=$!
    wait_for 20 transcript_has "type a line: " || fail "no prompt; transcript: $(console_text)"
    press ctrl+End  # drops the selection that reading the transcript made
}

case $case_name in
zoom)
    # Each key for Zoom In (and Ctrl with the wheel) makes the text larger, each for Zoom Out
    # smaller, and Ctrl+0 brings back the very size it had: measured on the red line and on the
    # blue typed input, so the colours are kept too. Typing still reaches the program.
    start_tools
    type_text "blue"
    wait_for 10 transcript_has "type a line: blue" || fail "typing did not show"
    press ctrl+End  # Select All's highlight would hide the colours
    red=$(ink red) blue=$(ink blue)
    read -r red_width _ <<<"$red"
    read -r blue_width _ <<<"$blue"
    [ "$red_width" -gt 0 ] && [ "$blue_width" -gt 0 ] || fail "no red or no blue text to measure: $red, $blue"
    larger() { local r b; read -r r _ <<<"$(ink red)"; read -r b _ <<<"$(ink blue)"; [ "$r" -gt "$red_width" ] && [ "$b" -gt "$blue_width" ]; }
    smaller() { local r b; read -r r _ <<<"$(ink red)"; read -r b _ <<<"$(ink blue)"; [ "$r" -lt "$red_width" ] && [ "$b" -lt "$blue_width" ]; }
    restored() { [ "$(ink red)" = "$red" ] && [ "$(ink blue)" = "$blue" ]; }
    while read -r way keys; do
        case $keys in wheel*) wheel "${keys#wheel }" ;; *) press $keys ;; esac
        wait_for 5 "$way" || fail "$keys did not make the text $way: red $(ink red) blue $(ink blue), at first $red, $blue"
        press ctrl+0
        wait_for 5 restored || fail "Ctrl+0 after $keys: red $(ink red) blue $(ink blue), at first $red, $blue"
    done <<'TABLE'
larger ctrl+plus
larger ctrl+equal
larger ctrl+shift+equal
larger ctrl+KP_Add
larger wheel 4
smaller ctrl+minus
smaller ctrl+KP_Subtract
smaller wheel 5
TABLE
    # Two steps go further than one.
    press ctrl+plus
    wait_for 5 larger || fail "no larger text"
    sleep 0.3
    read -r one_step _ <<<"$(ink red)"
    further() { local r; read -r r _ <<<"$(ink red)"; [ "$r" -gt "$one_step" ]; }
    press ctrl+plus
    wait_for 5 further || fail "a second step made the text no larger than one: $(ink red)"
    type_line " still typed"
    wait_for 20 transcript_has "[blue still typed] 16 bytes" || fail "typing after zooming; transcript: $(console_text)"
    [ "$(console_text)" = "${shown}blue still typed"$'\n'"[blue still typed] 16 bytes"$'\n\n\n'"$finish" ] \
        || fail "transcript: $(console_text)"
    press Return
    exits_with 0 "$pid" 10
    ;;
find)
    # Ctrl+F, a word and Return select it where it occurs first, whatever its case there; Return
    # and Shift+Return go on either way round past the ends, and so do Ctrl+G, F3 and their Shift
    # forms, from the bar's field and once the bar is closed. A word that is nowhere shows "Not found" (in red) and leaves
    # the selection. Keys typed into the bar or at a match never edit the transcript, and typing
    # after Escape goes to the program.
    start_tools
    press ctrl+f
    sleep 0.3
    type_text "apple"
    expect_copied apple Return
    while read -r want keys; do
        expect_copied "$want" $keys
    done <<'TABLE'
Apple Return
apple Return
Apple shift+Return
apple shift+Return
Apple F3
apple ctrl+shift+g
TABLE
    press Escape
    while read -r want keys; do
        expect_copied "$want" $keys
    done <<'TABLE'
Apple ctrl+g
apple F3
Apple shift+F3
apple ctrl+shift+g
TABLE
    press ctrl+f
    sleep 0.3
    type_text "zebra"
    before=$(ink_pixels red)
    more_red() { [ "$(ink_pixels red)" -gt "$before" ]; }
    press Return
    wait_for 5 more_red || fail "no Not found shown: $before red pixels before, $(ink_pixels red) after"
    expect_copied apple  # the field has no selection: its Copy copies the match, still the last one
    press Escape
    # At a match in the transcript, erasing and cutting change nothing, typing goes to the end.
    press BackSpace Delete ctrl+x
    type_line "typed"
    wait_for 20 transcript_has "[typed] 5 bytes" || fail "typing after finding; transcript: $(console_text)"
    [ "$(console_text)" = "${shown}typed"$'\n'"[typed] 5 bytes"$'\n\n\n'"$finish" ] || fail "transcript: $(console_text)"
    press Return
    exits_with 0 "$pid" 10
    ;;
save)
    # Ctrl+S and a path save what the view shows, typed input not yet sent included, as UTF-8,
    # and nothing beside it. An existing file is replaced only once the dialog's question is
    # answered Yes. A folder the program may not write to gives an alert, and the program runs
    # on. Run without root's right to write anywhere, as a student is.
    folder=$scratch/saved locked=$scratch/locked
    mkdir -p "$folder" "$locked"
    chmod 555 "$locked"
    as_student=()
    [ "$(id -u)" = 0 ] && as_student=(setpriv --bounding-set -dac_override,-dac_read_search,-fowner --)
    start_tools "${as_student[@]}"
    type_text "half typed"
    want="${shown}half typed"
    wait_for 10 transcript_has "$want" || fail "typing did not show"
    open_save "$pid" "$folder/transcript.txt"
    answer "$pid" Return
    wait_for 10 holds "$folder/transcript.txt" "$want" || fail "saved: $(cat "$folder/transcript.txt" 2>&1)"
    [ "$(console_text)" = "$want" ] || fail "the view shows: $(console_text)"
    [ "$(ls -A "$folder")" = transcript.txt ] || fail "beside the file: $(ls -A "$folder")"

    # The file is there: No keeps it, and the dialog stays; Yes replaces it, keeping its
    # permissions.
    printf 'old text\n' >"$folder/transcript.txt"
    chmod 640 "$folder/transcript.txt"
    open_save "$pid" "$folder/transcript.txt"
    question=$(answer "$pid" Return) || fail "no question before replacing"
    xdotool windowfocus --sync "$question" key n
    # Gone from the screen before the next answer looks for a new window: a question still
    # shown there (a busy machine) would be taken for the old one when it comes back.
    wait_for 10 bash -c "! xdotool search --onlyvisible --pid $pid 2>/dev/null | grep -qx $question" || fail "the question stayed on No"
    sleep 1
    holds "$folder/transcript.txt" $'old text\n' || fail "replaced without a Yes: $(cat "$folder/transcript.txt")"
    window_shown "Save Transcript" || fail "the dialog closed on No"
    question=$(answer "$pid" Return) || fail "no question the second time"
    xdotool windowfocus --sync "$question" key y
    wait_for 10 holds "$folder/transcript.txt" "$want" || fail "not replaced after Yes: $(cat "$folder/transcript.txt")"
    [ "$(stat -c %a "$folder/transcript.txt")" = 640 ] || fail "permissions now $(stat -c %a "$folder/transcript.txt")"
    [ "$(ls -A "$folder")" = transcript.txt ] || fail "beside the file: $(ls -A "$folder")"

    # A folder without the right to write: an alert, nothing written, and the program still reads.
    open_save "$pid" "$locked/transcript.txt"
    alert=$(answer "$pid" Return) || fail "no alert"
    [ "$(xdotool getwindowname "$alert")" = "Vantry Project" ] || fail "the new window is $(xdotool getwindowname "$alert")"
    [ -z "$(ls -A "$locked")" ] || fail "written into the locked folder: $(ls -A "$locked")"
    xdotool windowfocus --sync "$alert" key Return
    wait_for 5 bash -c "! xdotool search --onlyvisible --name '^Vantry Project\$' >/dev/null" || fail "the alert stayed"
    kill -0 "$pid" || fail "the app ended"
    type_line ", then sent"
    wait_for 20 transcript_has "[half typed, then sent] 21 bytes" || fail "no echo; transcript: $(console_text)"
    press Return
    exits_with 0 "$pid" 10
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
echo "ok [$case_name]"
