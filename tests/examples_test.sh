#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# Runs the example projects' programs in the terminal host, as a grader would, and checks what
# each printed, drew and how it ended. Each program is DIR/NAME/NAME (its build folder, named
# after it); what it is given and should print is in tests/examples/.
# usage: examples_test.sh DIR
set -u
dir=$1
data=$(cd "$(dirname "$0")/examples" && pwd)
export VANTRY_HOST=terminal VANTRY_CLOCK=virtual
unset VANTRY_SNAPSHOT VANTRY_SCREEN VANTRY_FRAMES VANTRY_EVENTS VANTRY_ECHO_INPUT
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL [$name]: $*"; failures=$((failures + 1)); }

# run NAME [VAR=VALUE...]: the program, with NAME.input on its standard input when there is
# one; sets status, and leaves its output in $scratch/NAME.out and .err.
run() {
    local input=/dev/null
    [ ! -e "$data/$1.input" ] || input=$data/$1.input
    env "${@:2}" timeout -k 5 60 "$dir/$1/$1" <"$input" >"$scratch/$1.out" 2>"$scratch/$1.err"
    status=$?
}

# The pixels of a PNG that are exactly the color R,G,B.
pixels() {
    convert "$1" -depth 8 rgb:- | python3 -c '
import sys
d, rgb = sys.stdin.buffer.read(), bytes(int(v) for v in sys.argv[1:4])
print(sum(1 for i in range(0, len(d), 3) if d[i:i + 3] == rgb))' "$2" "$3" "$4"
}
crop() { convert "$1" -crop "$2" +repage png:-; }  # crop PNG WxH+X+Y: that part, as a PNG
size() { python3 -c 'import struct, sys; print("%dx%d" % struct.unpack(">II", open(sys.argv[1], "rb").read()[16:24]))' "$1"; }

for name in hello average drawing bounce clicks catch; do
    case $name in
    average) run "$name" VANTRY_ECHO_INPUT=1 ;;
    drawing) run "$name" VANTRY_SNAPSHOT="$scratch/drawing.png" ;;
    bounce) run "$name" VANTRY_FRAMES="$scratch/frames" ;;
    clicks) run "$name" VANTRY_EVENTS="$data/clicks.events" VANTRY_SNAPSHOT="$scratch/clicks.png" ;;
    catch) run "$name" VANTRY_EVENTS="$data/catch.events" VANTRY_SEED=5 VANTRY_SNAPSHOT="$scratch/catch.png" ;;
    *) run "$name" ;;
    esac
    before=$failures
    [ "$status" -eq 0 ] || fail "exit status $status; stderr: $(head -c 300 "$scratch/$name.err")"
    [ ! -s "$scratch/$name.err" ] || fail "stderr: $(head -c 300 "$scratch/$name.err")"
    cmp -s "$data/$name.expected" "$scratch/$name.out" ||
        fail "output differs (< expected, > actual):$(echo; diff "$data/$name.expected" "$scratch/$name.out")"
    case $name in
    drawing)
        # The window is 7 x 4 inches at 72 pixels an inch; the bird from Pictures/ is in it,
        # in its own color, and so are the tree's leaves.
        [ "$(size "$scratch/drawing.png")" = 504x288 ] || fail "snapshot is $(size "$scratch/drawing.png")"
        [ "$(pixels "$scratch/drawing.png" 32 48 96)" -ge 100 ] || fail "no bird from Pictures/bird.svg in the snapshot"
        [ "$(pixels "$scratch/drawing.png" 38 127 51)" -ge 5000 ] || fail "no leaves in the snapshot"
        ;;
    bounce)
        frames=$(find "$scratch/frames" -name 'frame-*.png' | wc -l)
        [ "$frames" -eq 250 ] || fail "$frames frames, not 250"
        ;;
    clicks)
        # The red stop square and the three black dots.
        [ "$(pixels "$scratch/clicks.png" 255 0 0)" -ge 1000 ] || fail "no stop square in the snapshot"
        [ "$(pixels "$scratch/clicks.png" 0 0 0)" -ge 100 ] || fail "no dots in the snapshot"
        ;;
    catch)
        # The script steers the square to the first four dots of the seed and presses Escape:
        # the square and the fifth dot are in the last picture, and the score above them.
        [ "$(pixels "$scratch/catch.png" 0 0 255)" -ge 700 ] || fail "no square in the snapshot"
        [ "$(pixels "$scratch/catch.png" 255 0 0)" -ge 400 ] || fail "no dot in the snapshot"
        [ "$(crop "$scratch/catch.png" 200x30+0+0 | pixels - 0 0 0)" -ge 20 ] || fail "no score at the top left"
        # The same game with no key after the first: it ends by itself when its time is up.
        printf 'key Space\n' >"$scratch/start.events"
        run "$name" VANTRY_EVENTS="$scratch/start.events" VANTRY_SEED=5
        [ "$status" -eq 0 ] && [ "$(cat "$scratch/$name.out")" = "Game over. Score: 0" ] ||
            fail "with one key: status $status, printed $(cat "$scratch/$name.out")"
        ;;
    esac
    [ "$failures" -ne "$before" ] || echo "ok: $name"
done
[ "$failures" -eq 0 ]
