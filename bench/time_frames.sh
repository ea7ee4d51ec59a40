#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# Grader mode's frames against their floor: the 250-frame animation of grader_run on the virtual
# clock with VANTRY_FRAMES (the whole run, drawing and files included), beside zlib at level 1
# over the same frames' raw pixels (frames_floor), and the same run without frames. Interleaved
# runs, medians, and the ratio of the run with frames to the floor. With a second build folder,
# its run with frames is printed beside.
# usage: time_frames.sh BUILD-DIR [OTHER-BUILD-DIR] [RUNS]
set -u
build=$1 other=${2:-} runs=${3:-7}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export VANTRY_HOST=terminal VANTRY_CLOCK=virtual
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
seconds() {
    local t0 t1
    t0=$(date +%s%N)
    env "$@" >/dev/null 2>&1 </dev/null
    t1=$(date +%s%N)
    awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f\n", (b - a) / 1e9 }'
}
with=() without=() others=()
for ((i = 0; i < runs; i++)); do
    rm -rf "$scratch/frames"
    with+=("$(seconds VANTRY_FRAMES="$scratch/frames" "$build/bench/grader_run")")
    without+=("$(seconds "$build/bench/grader_run")")
    if [ -n "$other" ]; then
        rm -rf "$scratch/other"
        others+=("$(seconds VANTRY_FRAMES="$scratch/other" "$other/bench/grader_run")")
    fi
done
floor=$("$build/bench/frames_floor" "$scratch/frames" "$runs")
w=$(printf '%s\n' "${with[@]}" | median)
printf 'runs: %d interleaved, medians (s)\n' "$runs"
printf '%-52s %8s\n' "250 frames with VANTRY_FRAMES" "$w"
printf '%-52s %8s\n' "250 frames without files" "$(printf '%s\n' "${without[@]}" | median)"
printf '%-52s %8s\n' "floor: zlib level 1 over the frames' raw pixels" "$floor"
printf '%-52s %8s\n' "ratio, with frames / floor" "$(awk -v a="$w" -v b="$floor" 'BEGIN { printf "%.2fx", a / b }')"
if [ -n "$other" ]; then
    o=$(printf '%s\n' "${others[@]}" | median)
    printf '%-52s %8s %8s\n' "250 frames with VANTRY_FRAMES, ${other##*/}" "$o" \
        "$(awk -v a="$o" -v b="$floor" 'BEGIN { printf "%.2fx", a / b }')"
fi
