#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# The long-line benchmark of two builds side by side, runs interleaved, medians: the time until a
# line of LENGTH characters is shown, and the echo of a typed key with it on screen.
# usage: time_long_line.sh BUILD OTHER-BUILD [RUNS] [LENGTH] [ended|open]
set -eu
build=$1 other=$2 runs=${3:-5} length=${4:-1000000} mode=${5:-ended}
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$(mktemp -d)
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
for ((run = 1; run <= runs; run++)); do
    for b in "$build" "$other"; do
        "$b/bench/console_long_line" "$length" "$mode" 2>/dev/null | sed "s|^|$b |"
    done
done >"$XDG_RUNTIME_DIR/runs"
for b in "$build" "$other"; do
    shown=$(grep "^$b " "$XDG_RUNTIME_DIR/runs" | sed 's/.*shown after \([0-9.]*\) ms.*/\1/' | median)
    echo=$(grep "^$b " "$XDG_RUNTIME_DIR/runs" | sed 's/.*median \([0-9.]*\) ms.*/\1/' | median)
    echo "$b: $length characters ($mode) shown after $shown ms, key echo $echo ms (medians of $runs)"
done
