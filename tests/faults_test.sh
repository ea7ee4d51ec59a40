#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# A beginner's runtime mistakes, each a small program of tests/faults/, run in the terminal host
# as a grader runs them: what each writes before the fault is on standard output, its report is
# the whole of standard error (what happened, then the student's own lines), and the status is
# 128 + the signal after a crash, 1 after an error or an exception.
# usage: faults_test.sh terminal TABLE PROGRAM-DIR [SANITIZER]
set -u
mode=$1 table=$2 programs=$3 sanitizer=${4:-OFF}
[ "$mode" = terminal ] || { echo "unknown mode $mode"; exit 2; }
export VANTRY_HOST=terminal
unset VANTRY_SNAPSHOT VANTRY_SCREEN VANTRY_EVENTS
# A sanitized build leaves the crashes to the program, whose report is what is tested.
export ASAN_OPTIONS=handle_segv=0:handle_sigfpe=0:handle_abort=0:detect_leaks=0
export TSAN_OPTIONS=${TSAN_OPTIONS:-}:handle_segv=0:handle_sigfpe=0:handle_abort=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# differs WHAT EXPECTED ACTUAL: a readable diff, and the case fails.
differs() {
    echo "FAIL [$program]: $1 differs (< expected, > actual)"
    diff <(printf '%s' "$2") <(printf '%s' "$3")
    failures=$((failures + 1))
}

while IFS='|' read -r program input want_out want_err want_status; do
    case $program in '' | '#'*) continue ;; esac
    # A sanitizer's run-time takes dl_iterate_phdr's place, and calls back without the lock.
    if [ "$program" = loader_lock ] && [ "$sanitizer" != OFF ]; then continue; fi
    printf -- "$input" >"$scratch/in"
    start=$(date +%s%N)
    timeout 20 "$programs/fault_$program" <"$scratch/in" >"$scratch/out" 2>"$scratch/err"
    status=$?
    elapsed_ms=$((($(date +%s%N) - start) / 1000000))
    out=$(cat "$scratch/out"; echo x) err=$(cat "$scratch/err"; echo x)
    want_out=$(printf -- "$want_out"; echo x) want_err=$(printf -- "$want_err"; echo x)
    [ "$out" = "$want_out" ] || differs stdout "${want_out%x}" "${out%x}"
    [ "$err" = "$want_err" ] || differs stderr "${want_err%x}" "${err%x}"
    if [ "$status" -ne "$want_status" ]; then
        echo "FAIL [$program]: exit status $status, expected $want_status"
        failures=$((failures + 1))
    fi
    echo "$program: status $status in $elapsed_ms ms"
done <"$table"
[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "ok"
