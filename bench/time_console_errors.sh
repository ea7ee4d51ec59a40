#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# Error lines shown in the console, this build against another side by side: runs the two
# console_errors binaries in turn, ROUNDS times each, on the offscreen platform, and prints the
# median seconds for LINES lines and for one line, and the ratio.
# usage: time_console_errors.sh THIS-BINARY OTHER-BINARY [LINES] [OTHER-LINES] [ROUNDS]
# OTHER-LINES lets a slow build run fewer lines; the per-line figures stay comparable.
set -eu
this=$1 other=$2 lines=${3:-1000} other_lines=${4:-$lines} rounds=${5:-5}
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$(mktemp -d)
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
a=() b=()
for ((r = 0; r < rounds; r++)); do
    a+=("$("$this" "$lines")")
    b+=("$("$other" "$other_lines")")
done
median() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
ma=$(median "${a[@]}") mb=$(median "${b[@]}")
awk -v ma="$ma" -v mb="$mb" -v la="$lines" -v lb="$other_lines" -v r="$rounds" 'BEGIN {
    printf "this:  %d lines in %.3f s (median of %d), %.3f ms a line\n", la, ma, r, 1000 * ma / la
    printf "other: %d lines in %.3f s (median of %d), %.3f ms a line\n", lb, mb, r, 1000 * mb / lb
    printf "other / this, a line: %.0fx\n", (mb / lb) / (ma / la)
}'
