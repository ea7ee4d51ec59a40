#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# Runs one built Vantry program the way a grader sees it: in the terminal host, on the virtual
# clock, with its standard input from a file, its clicks from an event script and a time limit,
# and keeps what it did in an output folder:
#   status          the exit status, or "timeout" when the time limit ended it
#   transcript.txt  standard output and error together, in the order written, input echoed
#   frames/         frame-00001.png, ...: the picture at each UpdateDisplay or Pause that changed it
#   final.png       the picture when the program ended (none when it drew nothing)
# The program runs from a scratch folder holding a copy of it and of the Pictures/ and Sounds/
# folders beside it, so that nothing it writes lands beside the original.
#
# usage: grade-one.sh [--time-limit SECONDS] [--input FILE] [--events FILE] [--screen WxH[@DPI]]
#                     [--seed N] [--output-limit KIB] PROGRAM OUT-DIR
#   --time-limit    wall-clock seconds before the program is stopped (default 10)
#   --input         its standard input (default /dev/null)
#   --events        its event script of clicks and keys (default none: waiting for either is an error)
#   --screen        the virtual screen (default the library's, 1440x900@72)
#   --seed          the random numbers' seed, VANTRY_SEED (default 1: every run the same numbers)
#   --output-limit  the largest file it may write, the transcript included (default 10240 KiB)
# Exits 0 once the run is recorded, whatever the program did; 2 on a usage error.
set -euo pipefail

usage() {  # usage [STATUS]: the header's usage, to standard output for --help (0), else to standard error
    if [ "${1:-2}" -eq 0 ]; then
        sed -n '/^# usage:/,/^[^#]/{/^#/s/^# \{0,1\}//p}' "$0"
    else
        sed -n '/^# usage:/,/^[^#]/{/^#/s/^# \{0,1\}//p}' "$0" >&2
    fi
    exit "${1:-2}"
}
die() { echo "grade-one.sh: $*" >&2; exit 2; }

time_limit=10 input=/dev/null events='' screen='' seed=1 output_limit=10240
while [ $# -gt 0 ]; do
    case $1 in
    --time-limit) time_limit=${2:?}; shift 2 ;;
    --input) input=${2:?}; shift 2 ;;
    --events) events=${2:?}; shift 2 ;;
    --screen) screen=${2:?}; shift 2 ;;
    --seed) seed=${2:?}; shift 2 ;;
    --output-limit) output_limit=${2:?}; shift 2 ;;
    -h | --help) usage 0 ;;
    --) shift; break ;;
    -*) echo "grade-one.sh: unknown option $1" >&2; usage ;;
    *) break ;;
    esac
done
[ $# -eq 2 ] || usage
program=$1 out=$2

[[ $time_limit =~ ^[0-9]+([.][0-9]+)?$ ]] || die "--time-limit: not a number of seconds: $time_limit"
[[ $output_limit =~ ^[0-9]+$ ]] || die "--output-limit: not a number of KiB: $output_limit"
[[ $seed =~ ^-?[0-9]+$ ]] || die "--seed: not a whole number: $seed"
{ [ -f "$program" ] && [ -x "$program" ]; } || die "not an executable program: $program"
[ -r "$input" ] || die "cannot read the input file: $input"
[ -z "$events" ] || [ -r "$events" ] || die "cannot read the event script: $events"

absolute() { (cd "$(dirname "$1")" && printf '%s/%s\n' "$(pwd -P)" "$(basename "$1")"); }
mkdir -p "$out" || die "cannot make the output folder: $out"
out=$(cd "$out" && pwd -P)
input=$(absolute "$input")
[ -z "$events" ] || events=$(absolute "$events")
rm -rf "$out/status" "$out/transcript.txt" "$out/frames" "$out/final.png"
mkdir "$out/frames"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/vantry-grade.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
folder=$(dirname "$program")
cp "$program" "$scratch/"
for assets in Pictures Sounds; do
    [ ! -d "$folder/$assets" ] || cp -R "$folder/$assets" "$scratch/"
done

# Every setting the library reads is given here or taken away, whatever the caller's
# environment holds. No core files: a crash is its status, and the transcript stays the
# program's own.
environment=(-u DISPLAY -u WAYLAND_DISPLAY -u VANTRY_EVENTS -u VANTRY_SCREEN
             VANTRY_HOST=terminal VANTRY_CLOCK=virtual VANTRY_ECHO_INPUT=1 "VANTRY_SEED=$seed"
             "VANTRY_SNAPSHOT=$out/final.png" "VANTRY_FRAMES=$out/frames")
[ -z "$events" ] || environment+=("VANTRY_EVENTS=$events")
[ -z "$screen" ] || environment+=("VANTRY_SCREEN=$screen")

# timeout stops the program with SIGTERM at the limit and with SIGKILL two seconds later. It
# reports 124 after the first and 137 after the second, numbers a program can end with too:
# only one that ran to the limit has timed out. The shell's own word on a run killed by a
# signal ("Killed") is kept out of the way: the status says it.
start=${EPOCHREALTIME/,/.}
status=0
{
    (
        ulimit -c 0
        ulimit -f "$output_limit"
        cd "$scratch"
        exec env "${environment[@]}" timeout -k 2 "$time_limit" "./$(basename "$program")"
    ) <"$input" >"$out/transcript.txt" 2>&1 || status=$?
} 2>/dev/null
end=${EPOCHREALTIME/,/.}
if { [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; } &&
   awk -v s="$start" -v e="$end" -v l="$time_limit" 'BEGIN { exit !(e - s >= l) }'; then
    status=timeout
fi
echo "$status" >"$out/status"
