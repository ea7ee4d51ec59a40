#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# The house program in both hosts: its window under a real X server, read back with a
# screenshot, and the terminal host's snapshot of its buffer must be the same picture, pixel for
# pixel. HOUSE_SCREENSHOT=FILE keeps the window's screenshot.
# usage: house_test.sh SYSTEM PROGRAM
set -u
system=$1 program=$2
source "$(dirname "$0")/xserver.sh"
export HOUSE_SYSTEM=$system QT_FONT_DPI=72

VANTRY_HOST=terminal VANTRY_SNAPSHOT=$scratch/terminal.png "$program" </dev/null >"$scratch/terminal.out" 2>&1 \
    || fail "terminal host: exit status $?: $(cat "$scratch/terminal.out")"
[ "$(identify -format '%w %h' "$scratch/terminal.png")" = "504 288" ] || fail "snapshot: $(identify "$scratch/terminal.png")"

start_xserver
HOUSE_OUT=$scratch/drawn "$program" >"$scratch/window.out" 2>&1 &
pid=$!
wait_for 20 test -s "$scratch/drawn" || fail "the window host did not draw: $(cat "$scratch/window.out")"
wait_for 10 window_shown House || fail "no window titled House"
# The copy to the window lands within a frame or two; retry the screenshot until it matches.
wait_for 5 window_shows House "$scratch/terminal.png" \
    || fail "window and snapshot differ in $(pixels_differing House "$scratch/terminal.png") pixels ($system)"
[ -n "${HOUSE_SCREENSHOT:-}" ] && cp "$scratch/window.png" "$HOUSE_SCREENSHOT"

# Not an empty picture: the roof's brick red, the sun's outline and black text are there.
colors=$(convert "$scratch/terminal.png" -unique-colors txt:- | grep -c '#')
[ "$colors" -ge 6 ] || fail "only $colors colors in the picture"

press Return
exits_with 0 "$pid" 10
