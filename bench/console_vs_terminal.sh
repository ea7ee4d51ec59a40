#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# The console window against a terminal emulator (rxvt-unicode) on one private X server, runs
# taken in turns, medians and ratios side by side. Run by hand, never by the test suite:
#   bench/console_vs_terminal.sh [BUILD [RUNS [PRESSES]]]     (build/ 5 10 unless given)
# Needs rxvt-unicode (urxvt), Xvfb and ImageMagick's import (only for PROBE_SCREENSHOT), and the
# bench programs of BUILD: console_flood, terminal_flood, text_floor, terminal_probe.
#
# Both sides run the same program (bench/terminal_flood.cpp): in the console as a student program,
# in urxvt as a plain one with its output on the terminal. Each writes line by line, as standard
# output on a terminal does. The window is 80 x 20 characters of the same monospace font at 12
# pixels (urxvt through Xft), black on white; urxvt's cursor is drawn in the background colour so
# that only typed characters add ink beside the output.
# - shown: 2,000,000 numbered lines, from the start of the process until the last paint on the
#   screen (the X server's damage reports) after the program has written its last line and the
#   screen has been still for half a second: the finish line in the console, the last lines in
#   urxvt (-hold keeps its window; one that exits at once may leave its last frame undrawn, and
#   its exit says nothing about the screen).
# - peak: peak resident memory (VmHWM) of the processes that show the text: the app, which runs
#   the student program on a thread of its own; urxvt plus its child (the child's own figure,
#   taken as it ends). At both sides' default scrollback (urxvt keeps 1000 lines, the console
#   100,000) and at equal ones (1000 each, 100,000 each). The floor is a bare Qt window with a
#   plain text editor that holds the same last lines (bench/text_floor.cpp).
# - typed: with the program rewriting one line in place as fast as it can ("\r" and seven
#   digits), a key pressed through XTEST until the character shows beside the output (pixels of
#   a band around the line read back from the X server); for urxvt the terminal's own echo, as
#   the program leaves it on. Median and 90th percentile of all presses.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)/bench
runs=${2:-5} presses=${3:-10}
command -v urxvt >/dev/null || { echo "needs rxvt-unicode (apt-get install rxvt-unicode)"; exit 1; }
for program in console_flood terminal_flood text_floor terminal_probe; do
    [ -x "$build/$program" ] || { echo "needs $build/$program: build the project first"; exit 1; }
done

. "$here/../tests/desktop/xserver.sh"
start_xserver 1440x900x24
export HOME=$scratch  # No one's X resources or settings for either side.
done_file=$scratch/done runs_file=$scratch/runs

urxvt=(urxvt -geometry 80x20 -fn "xft:monospace:pixelsize=12" -fg black -bg white -cr white)

# shown NAME COMMAND...: one run, as "NAME SECONDS KILOBYTES" (the child's figure added).
shown() {
    local name=$1 out child; shift
    out=$(FLOOD_DONE=$done_file "$build/terminal_probe" shown "$done_file" "$@") || { echo "$name failed" >&2; return; }
    child=0
    [ "$name" = "${name#urxvt}" ] || child=$(cat "$done_file")
    set -- $out
    echo "$name $2 $(($4 + child))"
}

for ((run = 1; run <= runs; run++)); do
    shown console-100000 "$build/console_flood"
    shown urxvt-1000 "${urxvt[@]}" -hold -sl 1000 -e "$build/terminal_flood"
    VANTRY_SCROLLBACK=1000 shown console-1000 "$build/console_flood"
    shown urxvt-100000 "${urxvt[@]}" -hold -sl 100000 -e "$build/terminal_flood"
    FLOOR_KEEP=100000 shown floor-100000 "$build/text_floor"
    FLOOR_KEEP=1000 shown floor-1000 "$build/text_floor"
done >"$runs_file"

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print "nan" }'; }
p90() { sort -n | awk '{ v[NR] = $1 } END { k = int(NR * 0.9 + 0.5); if (NR) print v[k < 1 ? 1 : k]; else print "nan" }'; }
field() { awk -v n="$1" -v k="$2" '$1 == n { print $k }' "$runs_file"; }
seconds() { field "$1" 2 | median; }
megabytes() { field "$1" 3 | median | awk '{ printf "%.1f", $1 / 1024 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo "2,000,000 lines, medians of $runs runs (runs in turns); ratio = console / urxvt"
printf '%-40s %10s %10s %7s\n' "" console urxvt ratio
row() {  # row LABEL CONSOLE-VALUE URXVT-VALUE
    printf '%-40s %10s %10s %7s\n' "$1" "$2" "$3" "$(ratio "$2" "$3")"
}
row "shown (s), console 100000 / urxvt 1000" "$(seconds console-100000)" "$(seconds urxvt-1000)"
row "shown (s), 1000 lines each" "$(seconds console-1000)" "$(seconds urxvt-1000)"
row "shown (s), 100000 lines each" "$(seconds console-100000)" "$(seconds urxvt-100000)"
row "peak MB, defaults (100000 / 1000)" "$(megabytes console-100000)" "$(megabytes urxvt-1000)"
row "peak MB, 1000 lines each" "$(megabytes console-1000)" "$(megabytes urxvt-1000)"
row "peak MB, 100000 lines each" "$(megabytes console-100000)" "$(megabytes urxvt-100000)"
row "floor peak MB, Qt editor, 1000 lines" "$(megabytes floor-1000)" "$(megabytes urxvt-1000)"
row "floor peak MB, Qt editor, 100000 lines" "$(megabytes floor-100000)" "$(megabytes urxvt-100000)"

for ((run = 1; run <= runs; run++)); do
    FLOOD_SPIN=1 "$build/terminal_probe" typed "$presses" "$build/console_flood" | sed 's/^typed/console/'
    FLOOD_SPIN=1 "$build/terminal_probe" typed "$presses" "${urxvt[@]}" -e "$build/terminal_flood" | sed 's/^typed/urxvt/'
done >"$runs_file"
typed() { awk -v n="$1" '$1 == n { for (i = 2; i <= NF; i++) print $i }' "$runs_file"; }
echo "typing while the output floods: $(typed console | wc -l) and $(typed urxvt | wc -l) presses in $runs runs each"
row "key to character shown, median (ms)" "$(typed console | median)" "$(typed urxvt | median)"
row "key to character shown, p90 (ms)" "$(typed console | p90)" "$(typed urxvt | p90)"
