#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# Start-up under a private X server: from launch to the console window mapped on screen, for
# narcissism-app and for a bare Qt Widgets program, in interleaved runs; prints the medians and
# their ratio. usage: time_startup.sh BUILD-DIR [RUNS]
set -u
build=$1 runs=${2:-15}
source "$(dirname "$0")/../tests/desktop/xserver.sh"
start_xserver

# seconds_to_window TITLE COMMAND...: launch, wait for the mapped window, stop the program.
seconds_to_window() {
    local title=$1; shift
    local t0 t1 pid
    t0=$(date +%s%N)
    "$@" >/dev/null 2>&1 &
    pid=$!
    # xdotool's own --sync polls twice a second: too coarse here.
    until xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; do sleep 0.005; done
    t1=$(date +%s%N)
    kill -9 "$pid"; wait "$pid" 2>/dev/null
    awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f\n", (b - a) / 1e9 }'
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

app=() bare=()
for ((i = 0; i < runs; i++)); do
    app+=("$(seconds_to_window "Console Window" "$build/narcissism-app")")
    bare+=("$(seconds_to_window "Bare Window" "$build/bench/bare_window")")
done
a=$(printf '%s\n' "${app[@]}" | median) b=$(printf '%s\n' "${bare[@]}" | median)
printf 'runs: %d interleaved\nnarcissism-app to console window: median %.3f s\nbare Qt window:                   median %.3f s\n' "$runs" "$a" "$b"
awk -v a="$a" -v b="$b" 'BEGIN { printf "ratio: %.2f\n", a / b }'
