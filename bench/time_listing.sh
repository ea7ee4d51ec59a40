#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# Times the hosted listing (narcissism-app in the terminal host) against the same algorithm on
# std::to_chars, in interleaved runs, and prints each median and their ratio. APP times another
# build of the listing instead (time_student_build.sh gives a student's).
# usage: time_listing.sh BUILD-DIR [RUNS] [APP]
set -eu
build=$1 runs=${2:-9}
app=${3:-$build/narcissism-app} floor=$build/bench/listing_floor
cmp <(VANTRY_HOST=terminal "$app") <("$floor") || { echo "the two programs print different listings"; exit 1; }

seconds() {  # wall-clock seconds of one run of "$@", output discarded
    local t0 t1
    t0=$(date +%s.%N); "$@" >/dev/null; t1=$(date +%s.%N)
    awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f\n", b - a }'
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

app_times=() floor_times=()
for ((i = 0; i < runs; i++)); do
    app_times+=("$(VANTRY_HOST=terminal seconds "$app")")
    floor_times+=("$(seconds "$floor")")
done
app_median=$(printf '%s\n' "${app_times[@]}" | median)
floor_median=$(printf '%s\n' "${floor_times[@]}" | median)
printf 'runs: %d interleaved\n' "$runs"
printf '%-31s median %.3f s\n' "$(basename "$app") (terminal host):" "$app_median"
printf 'to_chars floor:                 median %.3f s\n' "$floor_median"
awk -v a="$app_median" -v f="$floor_median" 'BEGIN { printf "ratio: %.3f\n", a / f }'
