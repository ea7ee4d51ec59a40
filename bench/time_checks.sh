#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# What the default checks cost a student's program: the shipped listing (student/narcissism.cpp)
# built as a student builds it, with the installed Vantry's pkg-config flags, once with the
# checks and once without (--define-variable=checks=), run in the terminal host in turns.
# Prints each median and their ratio against the target of at most 1.10.
# usage: bench/time_checks.sh [RUNS]   (PKG_CONFIG_PATH may name another Vantry)
set -euo pipefail
runs=${1:-15}
source=$(cd "$(dirname "$0")/.." && pwd)/student/narcissism.cpp
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# shellcheck disable=SC2046 # pkg-config's flags are words.
g++ -O2 "$source" -o "$scratch/with" $(pkg-config --cflags --libs vantry)
# shellcheck disable=SC2046
g++ -O2 "$source" -o "$scratch/without" $(pkg-config --define-variable=checks= --cflags --libs vantry)
export VANTRY_HOST=terminal
cmp <("$scratch/with") <("$scratch/without") || { echo "the two builds print different listings"; exit 1; }

seconds() {  # wall-clock seconds of one run of "$@", output discarded
    local t0 t1
    t0=$(date +%s.%N); "$@" >/dev/null; t1=$(date +%s.%N)
    awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f\n", b - a }'
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

with=() without=()
for ((i = 0; i < runs; i++)); do
    with+=("$(seconds "$scratch/with")")
    without+=("$(seconds "$scratch/without")")
done
with_median=$(printf '%s\n' "${with[@]}" | median)
without_median=$(printf '%s\n' "${without[@]}" | median)
printf 'runs: %d interleaved\nwith the checks:    median %.3f s\nwithout the checks: median %.3f s\n' \
    "$runs" "$with_median" "$without_median"
awk -v a="$with_median" -v b="$without_median" 'BEGIN { printf "ratio: %.3f (target: at most 1.10)\n", a / b }'
