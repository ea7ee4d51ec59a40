#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# The escape sequences and controls students copy from the web, in the window host under a real
# X server: the transcript, read back through the clipboard, shows what a terminal would, without
# a byte of the sequences; the clear command clears the console, whatever TERM the app was started
# with; the red of a color sequence shows in red on the screen.
# usage: escapes_test.sh PROGRAM
set -u
program=$1
source "$(dirname "$0")/xserver.sh"
start_xserver

# transcript_is TEXT: whether the console's whole transcript is TEXT.
transcript_is() { local t; t=$(console_text; echo x) && [ "${t%x}" = "$1" ]; }

# expect_transcript TEXT SECONDS: the transcript becomes TEXT in time, or the test fails with the
# difference, its control characters made visible.
expect_transcript() {
    wait_for "$2" transcript_is "$1" && return 0
    diff <(printf '%s' "$1" | cat -v) <(console_text | cat -v) | head -20
    fail "transcript differs (< expected, > shown)"
}

# red_pixels PNG: how many pixels of the picture are a strong red. ImageMagick lists them one a
# line after a header, as "X,Y: (R,G,B)  #RRGGBB  srgb(R,G,B)".
red_pixels() {
    convert "$1" -depth 8 txt:- | awk -F'[(),]' 'NR > 1 && $3 >= 120 && $4 <= 60 && $5 <= 60 { n++ } END { print n + 0 }'
}

# Without TERM the clear command would only complain that it is not set.
env -u TERM "$program" >"$scratch/app.out" 2>&1 &
pid=$!
expect_transcript "red, bold and plain"$'\n'"abX"$'\n'"75%"$'\n'"bell rung"$'\n'"done"$'\n'"type a line: " 20
type_line "next"
expect_transcript "$(printf '%040d\n' 0 0 0 | tr 0 M)"$'\n'"cleared: " 20
press ctrl+End  # drops the selection that Select All made
sleep 0.3
import -window "$(window_id "Console Window")" "$scratch/console.png"
red=$(red_pixels "$scratch/console.png")
[ "$red" -ge 1000 ] || fail "the red text shows $red red pixels"
type_line "done"
wait_for 20 transcript_has "[Program finished" || fail "the program did not end; transcript: $(console_text)"
press Return
exits_with 0 "$pid" 10
echo "ok [escapes]"
