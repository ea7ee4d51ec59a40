#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# Runs the grader probe in the terminal host as a grader would: scripted clicks and keys, a
# virtual clock, snapshots and frames, echoed input, and a run that gives the same bytes twice.
# usage: grader_test.sh CASE PROGRAM [HOUSE-PROGRAM]
#        grader_test.sh --list   its cases, one a line (tests/support/list_cases.sh)
[ "${1-}" != --list ] || exec "$(dirname "$0")/support/list_cases.sh" "$0"
set -u
case_name=$1 program=$2 house=${3:-}
export VANTRY_HOST=terminal
unset VANTRY_SNAPSHOT VANTRY_SCREEN VANTRY_FRAMES VANTRY_EVENTS VANTRY_CLOCK VANTRY_ECHO_INPUT VANTRY_SEED
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL [$case_name]: $*"; exit 1; }

expect() {
    if [ "$2" != "$3" ]; then
        diff <(printf '%s\n' "$3") <(printf '%s\n' "$2")
        fail "$1 differs (< expected, > actual)"
    fi
}

# The program runs from a folder of its own, with Sounds/ beside it.
mkdir -p "$scratch/app/Sounds"
cp "$program" "$scratch/app/probe"
program=$scratch/app/probe

# The Error lines of a run's standard error: the student's at-lines after them (which line of
# the probe failed) are the faults tests' business.
errors_of() { grep -v '^  at ' "$1"; }

# run PROBE [VAR=VALUE...]: sets out, err and status. Every case runs well under the limit on
# a virtual clock; one that is still running has slept in real time or hung.
limit=20
run() {
    env PROBE="$1" "${@:2}" timeout -k 5 "$limit" "$program" >"$scratch/out" 2>"$scratch/err" <"${input:-/dev/null}"
    status=$?
    [ "$status" -ne 124 ] || fail "PROBE=$1 ${*:2}: still running after $limit s"
    out=$(cat "$scratch/out")
    err=$(errors_of "$scratch/err")
}

# wav FILE SECONDS: a silent 8 kHz mono WAV that lasts that long.
wav() {
    python3 - "$1" "$2" <<'PY'
import sys, wave
with wave.open(sys.argv[1], 'wb') as w:
    w.setnchannels(1); w.setsampwidth(1); w.setframerate(8000)
    w.writeframes(b'\x80' * int(8000 * float(sys.argv[2])))
PY
}

# A whole PNG: its signature first and its IEND chunk last.
whole_png() {
    [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] &&
        [ "$(tail -c 12 "$1" | od -An -tx1 | tr -d ' \n')" = 0000000049454e44ae426082 ]
}

# Pixels of a PNG that are not white.
inked() { convert "$1" -depth 8 rgb:- | python3 -c '
import sys
d = sys.stdin.buffer.read()
print(sum(1 for i in range(0, len(d), 3) if d[i:i + 3] != b"\xff\xff\xff"))'; }

case $case_name in
clicks)
    # Waiting calls take the script's presses and releases in order, through its waits; the
    # pointer reads in between stay where the last taken step left them. Then the script is
    # used up. On either clock.
    cat >"$scratch/clicks.txt" <<'SCRIPT'
# one click, half a second, then a drag from one place to another
click 72 144          # pixels: 1 inch in, 2 inches down
wait 0.5
press 1.5in 1in
release 2in 1in
SCRIPT
    for clock in virtual real; do
        run clicks VANTRY_CLOCK=$clock VANTRY_EVENTS="$scratch/clicks.txt" VANTRY_FRAMES="$scratch/frames-$clock"
        expect "stdout ($clock clock)" "$out" "press at 1.00,2.00 down
release at 1.00,2.00 up
press at 1.50,3.00 down
release at 2.00,3.00 up"
        expect "stderr ($clock clock)" "$err" "Error: WaitForMouseDown: no press left in the event script $scratch/clicks.txt"
        [ "$status" -eq 1 ] || fail "exit status $status, expected 1"
        # The dot of the first click, then the line: two pictures.
        expect "frames ($clock clock)" "$(ls "$scratch/frames-$clock")" $'frame-00001.png\nframe-00002.png'
    done
    ;;
script-examples)
    # The event scripts of the README and of the grading kit's sample give the same clicks to a
    # program that waits for them and to one that polls the button, on either clock.
    here=$(cd "$(dirname "$0")" && pwd)
    sed -n '/^cat > clicks.txt/,/^SCRIPT/{//!p}' "$here/../README.md" >"$scratch/readme.txt"
    [ -s "$scratch/readme.txt" ] || fail "the README's example script was not found"
    while read -r script count want; do
        for clock in virtual real; do
            for probe in click-waiting click-polling; do
                run "$probe" PROBE_ARG="$count" VANTRY_CLOCK=$clock VANTRY_EVENTS="$script"
                expect "$probe with ${script##*/} ($clock clock)" "$(echo $out)" "$want"
                [ "$status" -eq 0 ] || fail "$probe with $script ($clock clock): exit status $status; stderr: $err"
            done
        done
    done <<TABLE
$scratch/readme.txt 2 click at 1.00,3.00 down click at 2.78,2.61 down
$here/../examples/grading/sample/events.txt 4 click at 1.25,2.75 down click at 3.47,2.61 down click at 5.69,2.75 down click at 2.50,1.10 down
TABLE
    ;;
keys)
    # A program that waits for keys and one that polls them see the same keys of a script, in
    # order, past its click, on either clock; then the script has none left. A key name's
    # mistakes and a terminal with no script to type in are errors.
    cat >"$scratch/keys.txt" <<'SCRIPT'
key a
key LEFT          # any case
wait 0.5
keydown Shift
wait 0.05
key 1
keyup shift
click 10 10       # passed over by the keys' calls
key Escape 0.3
key #             # the # key
SCRIPT
    want="key a key Left key Shift key 1 key Escape key #"
    for clock in virtual real; do
        for probe in keys-waiting keys-polling; do
            run "$probe" PROBE_ARG=6 VANTRY_CLOCK=$clock VANTRY_EVENTS="$scratch/keys.txt"
            expect "$probe ($clock clock)" "$(echo $out)" "$want"
            [ "$status" -eq 0 ] || fail "$probe ($clock clock): exit status $status; stderr: $err"
        done
    done
    while IFS='|' read -r probe arg events want_out want_err; do
        settings=(PROBE_ARG="$arg" VANTRY_CLOCK=virtual)
        [ -n "$events" ] && settings+=(VANTRY_EVENTS="$scratch/$events")
        run "$probe" "${settings[@]}"
        expect "stdout of $probe $arg${events:+ with $events}" "$(echo $out)" "$want_out"
        expect "stderr of $probe $arg${events:+ with $events}" "$err" "${want_err//@/$scratch}"
        [ "$status" -eq "$([ -n "$want_err" ] && echo 1 || echo 0)" ] || fail "$probe $arg: exit status $status"
    done <<'TABLE'
keys-waiting|7|keys.txt|key a key Left key Shift key 1 key Escape key #|Error: WaitForKey: no key left in the event script @/keys.txt
keys-waiting|1|||Error: WaitForKey: no graphics window to type in
key-down|ESCAPE||ESCAPE up|
key-down|Esc|keys.txt||Error: KeyIsDown: no key named Esc
key-first||||Error: InitGraphics has not been called
TABLE
    ;;
drag)
    # A program that follows the pointer sees the script move on at its waits, on the clock
    # its pauses move.
    printf 'press 10 10\nwait 0.25\nmove 40 10\nwait 0.25\nrelease 70 10\n' >"$scratch/drag.txt"
    run drag VANTRY_CLOCK=virtual VANTRY_EVENTS="$scratch/drag.txt"
    expect stdout "$out" "drag at 0.14,3.86 down
drag at 0.14,3.86 down
drag at 0.14,3.86 down
drag at 0.56,3.86 down
drag at 0.56,3.86 down
done at 0.97,3.86 up"
    expect stderr "$err" ""
    ;;
timing)
    # Pauses and sounds move the virtual clock by their length: a press due one second after
    # the window appeared has happened after 1.1 seconds of either, not after 0.9; a click
    # holds the button down a tenth of a second.
    printf 'wait 1\nmove 36 36\nclick\n' >"$scratch/late.txt"
    printf 'wait 1\npress 36 36\n' >"$scratch/held.txt"
    wav "$scratch/app/Sounds/short.wav" 0.9
    wav "$scratch/app/Sounds/long.wav" 1.1
    while read -r probe arg script want; do
        run "$probe" PROBE_ARG="$arg" VANTRY_CLOCK=virtual VANTRY_EVENTS="$scratch/$script"
        expect "$probe $arg with $script" "$out" "after at $want"
        [ "$status" -eq 0 ] || fail "$probe $arg: exit status $status; stderr: $err"
    done <<'TABLE'
pause-then-read 0.9 held.txt 0.00,4.00 up
pause-then-read 1.1 held.txt 0.50,3.50 down
pause-then-read 1.1 late.txt 0.50,3.50 down
pause-then-read 1.2 late.txt 0.50,3.50 up
sound-then-read short.wav held.txt 0.00,4.00 up
sound-then-read long.wav held.txt 0.50,3.50 down
TABLE
    ;;
virtual-clock)
    # A thousand seconds of pause, ten minutes of sound: no real time on a virtual clock. A
    # sound still has to be there and be a sound.
    run long-pause PROBE_ARG=1000 VANTRY_CLOCK=virtual
    expect stdout "$out" "after the pause"
    wav "$scratch/app/Sounds/ten-minutes.wav" 600
    run sound-then-read PROBE_ARG=ten-minutes.wav VANTRY_CLOCK=virtual
    expect stdout "$out" "after at 0.00,4.00 up"
    run sound-then-read PROBE_ARG=missing.wav VANTRY_CLOCK=virtual
    expect stderr "$err" "Error: Cannot find sound named missing.wav.  Make sure that it exists and is in the Sounds folder."
    [ "$status" -eq 1 ] || fail "missing sound: exit status $status"
    printf 'not a sound\n' >"$scratch/app/Sounds/text.wav"
    run sound-then-read PROBE_ARG=text.wav VANTRY_CLOCK=virtual
    expect stderr "$err" "Error: Not a sound file: text.wav. Error: 4"
    ;;
start-errors)
    # A setting that cannot be used is one error line before the program starts (it would
    # have asked for a number first), with status 1.
    printf 'click 1 2\nmvoe 3 4\n' >"$scratch/bad.txt"
    printf 'key a\nkey Escape\nkey Esc\n' >"$scratch/bad-key.txt"
    printf '\xEF\xBB\xBFclik 1 2\n' >"$scratch/marked.txt"
    mkdir "$scratch/folder"
    touch "$scratch/file"
    mkfifo "$scratch/fifo"
    head -c 5000000 /dev/zero | tr '\0' '\n' >"$scratch/big.txt"
    while IFS='|' read -r setting want; do
        setting=${setting//@/$scratch}
        run ask "$setting"
        expect "stdout with $setting" "$out" ""
        expect "stderr with $setting" "$err" "${want//@/$scratch}"
        [ "$status" -eq 1 ] || fail "$setting: exit status $status, expected 1"
    done <<'TABLE'
VANTRY_EVENTS=@/bad.txt|Error: VANTRY_EVENTS: @/bad.txt:2: unknown step "mvoe" (the steps are move, press, release, click, key, keydown, keyup or wait)
VANTRY_EVENTS=@/bad-key.txt|Error: VANTRY_EVENTS: @/bad-key.txt:3: "Esc" is not a key (a to z, 0 to 9, Space, Return, Escape, Tab, Backspace, Delete, Left, Right, Up, Down, Home, End, PageUp, PageDown, F1 to F12, Shift, Control, Alt, or one other character)
VANTRY_EVENTS=@/none.txt|Error: VANTRY_EVENTS: cannot read @/none.txt: No such file or directory
VANTRY_CLOCK=fast|Error: VANTRY_CLOCK=fast is neither virtual nor real
VANTRY_SNAPSHOT=/nonexistent/shot.png|Error: VANTRY_SNAPSHOT: cannot write /nonexistent/shot.png: No such file or directory
VANTRY_SNAPSHOT=@/folder|Error: VANTRY_SNAPSHOT: cannot write @/folder: it is a folder
VANTRY_FRAMES=@/file/frames|Error: VANTRY_FRAMES: cannot make the folder @/file/frames: Not a directory
VANTRY_EVENTS=@/marked.txt|Error: VANTRY_EVENTS: @/marked.txt:1: unknown step "clik" (the steps are move, press, release, click, key, keydown, keyup or wait)
VANTRY_EVENTS=@/fifo|Error: VANTRY_EVENTS: @/fifo is not a regular file (a FIFO)
VANTRY_EVENTS=@/folder|Error: VANTRY_EVENTS: @/folder is not a regular file (a folder)
VANTRY_EVENTS=/dev/zero|Error: VANTRY_EVENTS: /dev/zero is not a regular file (a device or socket)
VANTRY_EVENTS=@/big.txt|Error: VANTRY_EVENTS: @/big.txt is larger than 4 MB: not an event script
TABLE
    for screen in abc 0x0 1440x900@72junk; do
        run ask VANTRY_SCREEN="$screen"
        expect "stderr with VANTRY_SCREEN=$screen" "$err" \
            "Error: VANTRY_SCREEN=$screen is not WIDTHxHEIGHT or WIDTHxHEIGHT@DPI (1440x900@72, say)"
        [ "$status" -eq 1 ] && [ -z "$out" ] || fail "VANTRY_SCREEN=$screen: status $status, stdout: $out"
    done
    ;;
relative-paths)
    # Taken from the folder the program was started in, not the one it runs in; frames left
    # by an earlier run go, other files stay.
    mkdir -p "$scratch/grader/frames"
    printf 'click 10 10\n' >"$scratch/grader/events.txt"
    touch "$scratch/grader/frames/frame-00007.png" "$scratch/grader/frames/notes.txt"
    (cd "$scratch/grader" && PROBE=clicks VANTRY_EVENTS=events.txt VANTRY_SNAPSHOT=shot.png VANTRY_FRAMES=frames \
        "$program" >"$scratch/out" 2>"$scratch/err" </dev/null)
    status=$?
    expect stderr "$(errors_of "$scratch/err")" "Error: WaitForMouseDown: no press left in the event script events.txt"
    whole_png "$scratch/grader/shot.png" || fail "no snapshot where the program was started"
    expect frames "$(ls "$scratch/grader/frames")" $'frame-00001.png\nnotes.txt'
    [ ! -e "$scratch/app/shot.png" ] || fail "snapshot written beside the program"
    ;;
killed)
    # Killed at any moment, by a time limit's SIGTERM or by SIGKILL, a program leaves a whole
    # PNG, never a truncated one.
    set -m
    for ((round = 1; round <= 20; round++)); do
        shot=$scratch/shot-$round.png
        PROBE=draw-forever VANTRY_SNAPSHOT="$shot" "$program" >/dev/null 2>&1 </dev/null &
        pid=$!
        for ((i = 0; i < 200; i++)); do [ -e "$shot" ] && break; sleep 0.05; done
        [ -e "$shot" ] || fail "round $round: no snapshot after 10 s"
        sleep "0.$((RANDOM % 10))$((RANDOM % 10))"
        if ((round % 2)); then kill -KILL "$pid"; else kill -TERM "$pid"; fi
        wait "$pid" 2>/dev/null
        whole_png "$shot" || fail "round $round: snapshot is not a whole PNG ($(stat -c %s "$shot") bytes)"
    done
    # A time limit's SIGTERM right after the last UpdateDisplay still leaves that picture: the
    # same as the program that ends by exit() after the same drawing.
    run exit-after-frame VANTRY_SNAPSHOT="$scratch/exited.png"
    PROBE=frame-then-wait VANTRY_SNAPSHOT="$scratch/timed-out.png" "$program" >"$scratch/drawn" 2>/dev/null </dev/null &
    pid=$!
    for ((i = 0; i < 500; i++)); do grep -q drawn "$scratch/drawn" && break; sleep 0.01; done
    kill -TERM "$pid"
    wait "$pid"
    status=$?
    [ "$status" -eq 143 ] || fail "SIGTERM: exit status $status, expected 143"
    [ "$(inked "$scratch/timed-out.png")" = "$(inked "$scratch/exited.png")" ] ||
        fail "SIGTERM: the snapshot is not the last picture shown"
    ;;
exit-drawn)
    # exit(n) ends the program with its status, and what it drew is in the snapshot; a crash
    # right after an UpdateDisplay still leaves that frame, whole.
    run exit-drawn VANTRY_SNAPSHOT="$scratch/drawn.png"
    [ "$status" -eq 4 ] || fail "exit status $status, expected 4"
    [ "$(inked "$scratch/drawn.png")" -gt 100 ] || fail "the line is not in the snapshot"
    # With frames written before it as well (the toolkit's image writers then made before the
    # end), as a grader sets both: the status is still n, and the end's picture has both lines.
    run exit-after-frame VANTRY_SNAPSHOT="$scratch/both.png" VANTRY_FRAMES="$scratch/both-frames"
    [ "$status" -eq 3 ] || fail "exit after a frame: status $status, expected 3; stderr: $err"
    whole_png "$scratch/both.png" || fail "exit after a frame: the snapshot is not a whole PNG"
    [ "$(inked "$scratch/both.png")" -gt "$(inked "$scratch/both-frames/frame-00001.png")" ] ||
        fail "exit after a frame: the snapshot lacks what was drawn after the frame"
    run crash-after-frame VANTRY_FRAMES="$scratch/frames" ASAN_OPTIONS=handle_segv=0 TSAN_OPTIONS="${TSAN_OPTIONS:-}:handle_segv=0"
    [ "$status" -eq 139 ] || fail "crash: exit status $status, expected 139"
    whole_png "$scratch/frames/frame-00001.png" || fail "crash: the frame shown before it is not there"
    [ "$(inked "$scratch/frames/frame-00001.png")" -gt 100 ] || fail "crash: the line is not in the frame"
    # The snapshot is written at a crash too, every time: the last one that time.
    for ((round = 1; round <= 10; round++)); do
        rm -f "$scratch/crashed.png"
        run crash-after-frame VANTRY_SNAPSHOT="$scratch/crashed.png" ASAN_OPTIONS=handle_segv=0 \
            TSAN_OPTIONS="${TSAN_OPTIONS:-}:handle_segv=0"
        [ "$status" -eq 139 ] || fail "crash, round $round: exit status $status, expected 139"
        whole_png "$scratch/crashed.png" || fail "crash, round $round: no whole snapshot"
    done
    [ "$(inked "$scratch/crashed.png")" -gt 100 ] || fail "crash: the line is not in the snapshot"
    ;;
full-disk)
    # A disk that fills up: the old snapshot stays as it was, no temporary is left, and the run
    # ends with one Error line and status 1. On a small file system of the test's own, in a
    # mount namespace of its own; skipped where the machine allows neither.
    unshare --mount --propagation private true 2>/dev/null || { echo "skipped: no mount namespace"; exit 77; }
    disk=$scratch/disk
    mkdir "$disk"
    cat >"$scratch/fill.sh" <<'SH'
set -u
mount -t tmpfs -o size=64k tmpfs "$1" || exit 77
printf 'the old one' >"$1/shot.png"
head -c 60000 /dev/zero >"$1/filler"
shift
env "$@" >/dev/null 2>"$DISK_ERR"
echo "status $?" >>"$DISK_ERR"
cat "$DISK_DIR/shot.png" >"$DISK_OLD"
ls -A "$DISK_DIR" "$DISK_DIR/frames" >"$DISK_LIST" 2>&1
SH
    DISK_ERR=$scratch/err DISK_DIR=$disk DISK_OLD=$scratch/old DISK_LIST=$scratch/list \
        unshare --mount --propagation private bash "$scratch/fill.sh" "$disk" PROBE=animate VANTRY_CLOCK=virtual \
        VANTRY_SNAPSHOT="$disk/shot.png" VANTRY_FRAMES="$disk/frames" timeout 60 "$program"
    [ $? -ne 77 ] || { echo "skipped: cannot mount a file system here"; exit 77; }
    errors=$(grep -c '^Error: ' "$scratch/err")
    [ "$errors" -eq 1 ] || fail "expected one Error line: $(cat "$scratch/err")"
    grep -q '^Error: cannot write .*: No space left on device$' "$scratch/err" || fail "stderr: $(cat "$scratch/err")"
    grep -qx 'status 1' "$scratch/err" || fail "expected status 1: $(cat "$scratch/err")"
    [ "$(cat "$scratch/old")" = "the old one" ] || fail "the old snapshot was replaced: $(head -c 40 "$scratch/old" | od -c | head -2)"
    ! grep -q 'shot.png\.' "$scratch/list" || fail "a temporary was left: $(cat "$scratch/list")"
    ;;
out-of-memory)
    # Pictures too large for the memory the program may have: one Error line and status 1,
    # never a crash. Sanitizers reserve more address space than the limit allows: skipped there.
    ldd "$program" | grep -q 'lib[at]san' && { echo "skipped: a sanitized build"; exit 77; }
    PROBE=animate VANTRY_CLOCK=virtual VANTRY_SCREEN=20000x20000@2000 VANTRY_SNAPSHOT="$scratch/big.png" \
        prlimit --as=1073741824 timeout -k 5 "$limit" "$program" >/dev/null 2>"$scratch/err" </dev/null
    status=$?
    err=$(errors_of "$scratch/err")
    [ "$status" -eq 1 ] || fail "exit status $status, expected 1; stderr: $err"
    # Which picture ran out first (the window's copy, or its encoding for the file) depends on
    # the timing; either way one line says so.
    [ "$(grep -c '' <<<"$err")" -eq 1 ] && [[ $err == "Error: "*"not enough memory"* ]] || fail "stderr: $err"
    ;;
symlink)
    # A snapshot named through a symbolic link replaces the link with the picture and leaves
    # what the link pointed to alone.
    printf 'keep me' >"$scratch/target.txt"
    ln -s "$scratch/target.txt" "$scratch/link.png"
    run exit-drawn VANTRY_SNAPSHOT="$scratch/link.png"
    [ "$status" -eq 4 ] || fail "exit status $status, expected 4; stderr: $err"
    [ "$(cat "$scratch/target.txt")" = "keep me" ] || fail "the link's target was overwritten"
    [ ! -L "$scratch/link.png" ] && whole_png "$scratch/link.png" || fail "the link was not replaced by the picture"
    ;;
echo)
    # Input read from a file shows where it was read, as typed input shows in the console; a
    # program that turns off the C++ streams' sync reads and echoes the same.
    printf '3\n4\nfoo\n' >"$scratch/input"
    input=$scratch/input
    for probe in ask ask-fast; do
        run "$probe" VANTRY_ECHO_INPUT=1
        expect "transcript of $probe" "$out" "Number? 3
Number? 4
Number? foo
total 7
Name? C read foo"
    done
    run ask
    expect "transcript without echo" "$out" "Number? Number? Number? total 7
Name? C read foo"
    printf 'from the file\nsecond\n' >"$scratch/data.txt"
    run reopen PROBE_ARG="$scratch/data.txt" VANTRY_ECHO_INPUT=1
    # What it reads from its own file is not input the console would have shown: no echo.
    expect "transcript of a program that reopens stdin" "$out" "read [from the file]"
    [ "$status" -eq 0 ] || fail "reopen: exit status $status"
    printf '5\n6' >"$scratch/input"
    run ask VANTRY_ECHO_INPUT=1
    expect "transcript of input with no last newline" "$out" "Number? 5
Number? 6
Number? total 11
Name? "
    ;;
seed)
    # VANTRY_SEED=N: the same numbers on every run, those of SetRandomSeed(N); a seed the
    # program sets itself wins. Without either, each run has numbers of its own.
    run random VANTRY_SEED=7
    seven=$out
    [ "$status" -eq 0 ] && [ -n "$seven" ] || fail "VANTRY_SEED=7: status $status, stdout: $out"
    run random VANTRY_SEED=7
    expect "a second run with VANTRY_SEED=7" "$out" "$seven"
    run random PROBE_ARG=7
    expect "SetRandomSeed(7)" "$out" "$seven"
    run random PROBE_ARG=8
    eight=$out
    [ "$eight" != "$seven" ] || fail "seeds 7 and 8 give the same numbers: $out"
    run random VANTRY_SEED=7 PROBE_ARG=8
    expect "SetRandomSeed(8) under VANTRY_SEED=7" "$out" "$eight"
    run random
    first=$out
    run random
    [ "$out" != "$first" ] || fail "two runs without a seed gave the same numbers: $out"
    run random VANTRY_SEED=
    [ "$status" -eq 0 ] && [ "$out" != "$seven" ] || fail "an empty VANTRY_SEED: status $status, stdout: $out"
    for seed in -2147483648 2147483647 0; do
        run random VANTRY_SEED=$seed
        [ "$status" -eq 0 ] || fail "VANTRY_SEED=$seed: status $status, stderr: $err"
    done
    # The grading kit seeds every run it makes, the reference's and each submission's alike.
    kit=$(dirname "$0")/../examples/grading
    for graded in 1 2 7; do
        options=()
        [ "$graded" = 7 ] && options=(--seed 7)
        PROBE=random "$kit/grade-one.sh" "${options[@]}" "$program" "$scratch/graded-$graded" ||
            fail "grade-one.sh ${options[*]}: status $?"
    done
    expect "graded twice" "$(cat "$scratch/graded-2/transcript.txt")" "$(cat "$scratch/graded-1/transcript.txt")"
    expect "graded with --seed 7" "$(cat "$scratch/graded-7/transcript.txt")" "$seven"
    # A seed that cannot be used stops the program before it starts, as every setting does.
    for seed in abc 1.5 2147483648 -2147483649 " 7" "7 " +7 0x10; do
        run random "VANTRY_SEED=$seed"
        expect "stderr with VANTRY_SEED=$seed" "$err" \
            "Error: VANTRY_SEED=$seed is not a whole number from -2147483648 to 2147483647"
        [ "$status" -eq 1 ] && [ -z "$out" ] || fail "VANTRY_SEED=$seed: status $status, stdout: $out"
    done
    ;;
random-errors)
    # The random numbers' errors need no graphics: the program's output so far, then the line.
    while IFS='|' read -r arg want; do
        run random-error PROBE_ARG="$arg"
        expect "stdout of $arg" "$out" "before"
        expect "stderr of $arg" "$err" "$want"
        [ "$status" -eq 1 ] || fail "$arg: exit status $status"
    done <<'TABLE'
integer|Error: RandomInteger: low is greater than high
real|Error: RandomReal: low is greater than high
chance|Error: RandomChance: probability must be between 0 and 1
TABLE
    ;;
elapsed)
    # The time since the start on the program's clock. Virtual, it moves with the pause
    # exactly, and a loop that waits for half a second without pausing ends after a thousand
    # readings a millisecond; real, it is at least what the pause and the loop took.
    run elapsed VANTRY_CLOCK=virtual
    expect "on the virtual clock" "$out" "0.000000 0.250000 0.750000 500000"
    run elapsed VANTRY_CLOCK=virtual
    expect "again on the virtual clock" "$out" "0.000000 0.250000 0.750000 500000"
    run elapsed
    read -r start paused now readings <<<"$out"
    # (The times are printed to the microsecond: a difference of them may fall short by one.)
    python3 -c "import sys; s, p, n = $start, $paused, $now; sys.exit(not (0 <= s < 1 and p - s >= 0.25 - 2e-6 and n - p >= 0.5 - 2e-6 and n < 10))" ||
        fail "on the real clock: $out"
    ;;
animation)
    # 250 frames of an animation: each a frame of its own, in no real time.
    run animate PROBE_ARG=250 VANTRY_CLOCK=virtual VANTRY_FRAMES="$scratch/frames" VANTRY_SNAPSHOT="$scratch/last.png"
    expect stdout "$out" "250 frames"
    [ "$(ls "$scratch/frames" | wc -l)" -eq 250 ] || fail "$(ls "$scratch/frames" | wc -l) frames, expected 250"
    cmp -s "$scratch/frames/frame-00250.png" "$scratch/last.png" || fail "the snapshot is not the last frame"
    ;;
twice)
    # The same program, input, script and clock: the same bytes, every file.
    printf 'click 72 144\nwait 0.5\npress 1.5in 1in\nwait 0.3\nrelease 2in 1in\n' >"$scratch/clicks.txt"
    printf 'press 10 10\nwait 0.25\nmove 40 10\nwait 0.25\nrelease 70 10\n' >"$scratch/drag.txt"
    for round in 1 2; do
        for probe in clicks drag animate; do
            dir=$scratch/run$round/$probe
            mkdir -p "$dir"
            script=$scratch/clicks.txt
            [ "$probe" = drag ] && script=$scratch/drag.txt
            PROBE=$probe PROBE_ARG=40 VANTRY_CLOCK=virtual VANTRY_EVENTS="$script" VANTRY_FRAMES="$dir/frames" \
                VANTRY_SNAPSHOT="$dir/last.png" timeout 20 "$program" >"$dir/out" 2>"$dir/err" </dev/null
            echo $? >"$dir/status"
        done
        dir=$scratch/run$round/house
        mkdir -p "$dir"
        VANTRY_SNAPSHOT="$dir/last.png" timeout 20 "$house" >"$dir/out" 2>"$dir/err" </dev/null
        echo $? >"$dir/status"
    done
    diff -r "$scratch/run1" "$scratch/run2" || fail "two runs differ"
    [ "$(find "$scratch/run1" -name '*.png' | wc -l)" -gt 40 ] || fail "too few pictures compared"
    ;;
quiet-toolkit)
    # A damaged or huge picture and a sound of 255 channels: the library's one line on standard
    # error, and the toolkits' own lines only in the log VANTRY_TOOLKIT_LOG names.
    mkdir -p "$scratch/app/Pictures" "$scratch/grader"
    python3 - "$scratch/app" <<'PY'
import struct, sys, wave, zlib
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
def png(width, height, rows):
    header = struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)
    return b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b'')
good = png(20, 20, b''.join(b'\x00' + b'\xff\x00\x00' * 20 for _ in range(20)))
open(sys.argv[1] + '/Pictures/cut.png', 'wb').write(good[:60])
open(sys.argv[1] + '/Pictures/huge.png', 'wb').write(png(60000, 60000, b'\x00' * 100))
with wave.open(sys.argv[1] + '/Sounds/channels.wav', 'wb') as w:
    w.setnchannels(255); w.setsampwidth(2); w.setframerate(8000); w.writeframes(b'\x00\x00' * 255 * 800)
PY
    while IFS='|' read -r probe arg want; do
        run "$probe" PROBE_ARG="$arg" VANTRY_CLOCK=virtual
        expect "stderr of $probe $arg" "$err" "$want"
        [ "$status" -eq 1 ] || fail "$probe $arg: exit status $status"
        (cd "$scratch/grader" && PROBE=$probe PROBE_ARG=$arg VANTRY_CLOCK=virtual VANTRY_TOOLKIT_LOG=toolkit.log \
            "$program" >/dev/null 2>"$scratch/err" </dev/null)
        expect "stderr of $probe $arg with a log" "$(errors_of "$scratch/err")" "$want"
    done <<'TABLE'
picture|cut.png|Error: Could not open picture: cut.png
picture|huge.png|Error: Could not open picture: huge.png
sound-then-read|channels.wav|Error: Not a sound file: channels.wav. Error: 5
TABLE
    grep -q 'libpng error' "$scratch/grader/toolkit.log" || fail "libpng's line is not in the log"
    grep -q 'allocation limit' "$scratch/grader/toolkit.log" || fail "Qt's line is not in the log"
    grep -q 'WARNING' "$scratch/grader/toolkit.log" || fail "GLib's lines are not in the log"
    ;;
*)
    fail "unknown case"
    ;;
esac
echo "ok [$case_name]"
