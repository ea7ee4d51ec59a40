#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# Grades a folder of built submissions against a reference solution: runs the reference once
# and every submission through grade-one.sh with the same input, events and limits, several at
# a time, compares each run with the reference's through compare.py, and writes results.tsv.
#
# usage: grade-all.sh [--jobs N] [--time-limit S] [--input FILE] [--events FILE]
#                     [--screen WxH[@DPI]] [--seed N] [--tolerance N] [--with-locations]
#                     REFERENCE-PROGRAM PROGRAMS-DIR RESULTS-DIR
#   REFERENCE-PROGRAM  the reference solution, built (build-submissions.sh --reference)
#   PROGRAMS-DIR       one folder per submission, each with its program or a file build-failed,
#                      as build-submissions.sh makes them (OUT-DIR/submissions)
#   --jobs             runs at once (default all cores)
#   --tolerance        pixels that may differ in each picture (default 0)
#   --with-locations   compare the "  at FILE:LINE" lines under error lines too (by default
#                      they are left out: a submission fails where its own code does)
#   the others         as grade-one.sh takes them
# Writes RESULTS-DIR/reference/ (the reference's run), RESULTS-DIR/submissions/NAME/ (each
# submission's run, with compare.txt, compare.py's report) and RESULTS-DIR/results.tsv: one
# line per submission with its exit status, its verdict (pass, fail, timeout, build-failed, or
# error when the runs could not be compared) and what differed. Exits 0 once every submission
# is graded, 1 when the reference run timed out, 2 on a usage error.
set -euo pipefail

usage() {  # usage [STATUS]: the header's usage, to standard output for --help (0), else to standard error
    if [ "${1:-2}" -eq 0 ]; then
        sed -n '/^# usage:/,/^[^#]/{/^#/s/^# \{0,1\}//p}' "$0"
    else
        sed -n '/^# usage:/,/^[^#]/{/^#/s/^# \{0,1\}//p}' "$0" >&2
    fi
    exit "${1:-2}"
}
die() { echo "grade-all.sh: $*" >&2; exit 2; }

kit=$(cd "$(dirname "$0")" && pwd -P)
jobs=$(nproc) tolerance=0 run_options=() locations=
while [ $# -gt 0 ]; do
    case $1 in
    --jobs) jobs=${2:?}; shift 2 ;;
    --tolerance) tolerance=${2:?}; shift 2 ;;
    --with-locations) locations=--with-locations; shift ;;
    --time-limit | --input | --events | --screen | --seed) run_options+=("$1" "${2:?}"); shift 2 ;;
    -h | --help) usage 0 ;;
    --) shift; break ;;
    -*) echo "grade-all.sh: unknown option $1" >&2; usage ;;
    *) break ;;
    esac
done
[ $# -eq 3 ] || usage
reference=$1 programs=$2 results=$3
[[ $jobs =~ ^[1-9][0-9]*$ ]] || die "--jobs: not a number: $jobs"
[[ $tolerance =~ ^[0-9]+$ ]] || die "--tolerance: not a number of pixels: $tolerance"
[ -d "$programs" ] || die "not a folder: $programs"
mkdir -p "$results"
rm -rf "$results/submissions" "$results/results.tsv"
mkdir "$results/submissions"

"$kit/grade-one.sh" "${run_options[@]}" "$reference" "$results/reference" || exit 2
if [ "$(cat "$results/reference/status")" = timeout ]; then
    echo "grade-all.sh: the reference solution ran out of time; see $results/reference/transcript.txt" >&2
    exit 1
fi
echo "reference: status $(cat "$results/reference/status")"

# grade NAME: one submission's run and verdict, into RESULTS/submissions/NAME/verdict as
# "status<TAB>verdict<TAB>what differed".
grade() {
    local name=$1 program=$programs/$1/program run=$results/submissions/$1 status verdict differed=
    mkdir -p "$run"
    if [ -e "$programs/$name/build-failed" ] || [ ! -x "$program" ]; then
        status=- verdict=build-failed
    else
        if ! "$kit/grade-one.sh" "${run_options[@]}" "$program" "$run" 2>"$run/compare.txt"; then
            printf '%s\t%s\t\n' - error >"$run/verdict"
            echo "$name: error (see $run/compare.txt)"
            return
        fi
        status=$(cat "$run/status")
        local compared=0
        python3 "$kit/compare.py" --tolerance "$tolerance" ${locations:+"$locations"} "$results/reference" "$run" \
            >"$run/compare.txt" 2>&1 || compared=$?
        if [ "$status" = timeout ]; then
            verdict=timeout
        elif [ "$compared" -eq 0 ]; then
            verdict=pass
        elif [ "$compared" -eq 1 ]; then
            verdict=fail
            differed=$(tail -n 1 "$run/compare.txt")
            differed=${differed#mismatch: }
            differed=${differed//, /,}
        else
            verdict=error
        fi
    fi
    printf '%s\t%s\t%s\n' "$status" "$verdict" "$differed" >"$run/verdict"
    printf '%s: %s%s\n' "$name" "$verdict" "${differed:+ ($differed)}"
}
# The workers are new shells: they get the function and the settings through the environment,
# the options as text to be split again.
run_options_text=
[ ${#run_options[@]} -eq 0 ] || run_options_text=$(printf '%q ' "${run_options[@]}")
export -f grade
export kit programs results tolerance locations run_options_text

names=()
for folder in "$programs"/*/; do
    if [ -d "$folder" ]; then names+=("$(basename "$folder")"); fi
done
[ ${#names[@]} -gt 0 ] || die "no submissions in $programs"
# shellcheck disable=SC2016  # expanded by the worker shell
printf '%s\0' "${names[@]}" |
    xargs -0 -n 1 -P "$jobs" bash -c 'eval "run_options=($run_options_text)"; grade "$1"' _

{
    printf 'submission\tstatus\tverdict\tdiffers\n'
    for name in "${names[@]}"; do
        printf '%s\t%s\n' "$name" "$(cat "$results/submissions/$name/verdict")"
    done
} >"$results/results.tsv"
echo "$(grep -c $'\tpass\t' "$results/results.tsv" || true) of ${#names[@]} passed; see $results/results.tsv"
