#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# Grader mode's costs, interleaved runs, medians: (1) a program that only calls InitGraphics;
# (2) 250 frames of Pause(0.02) on the real and on the virtual clock; (3) the student thread's
# time per UpdateDisplay with no snapshot, with VANTRY_SNAPSHOT, and with VANTRY_FRAMES, over
# 1,000 frames; and, where Xvfb is installed, the same UpdateDisplay in the window host, against
# which the terminal host's with no files is also given as a ratio. With a second build folder (an older build of the same program) its runs are
# printed beside, with the ratio of its median to this build's, and the final snapshots of the
# two are compared byte for byte.
# usage: time_grader.sh BUILD-DIR [OTHER-BUILD-DIR] [RUNS]
set -u
build=$1 other=${2:-} runs=${3:-5}
if command -v Xvfb >/dev/null; then
    source "$(dirname "$0")/../tests/desktop/xserver.sh"  # its scratch folder, removed at the end
    start_xserver
else
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
fi
export VANTRY_HOST=terminal
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# seconds PROGRAM VAR=VALUE...: the wall time of one run.
seconds() {
    local program=$1 t0 t1; shift
    t0=$(date +%s%N)
    env "$@" "$program" >/dev/null 2>&1 </dev/null
    t1=$(date +%s%N)
    awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f\n", (b - a) / 1e9 }'
}
# update_us PROGRAM VAR=VALUE...: the median microseconds of one run's UpdateDisplay calls.
update_us() {
    local program=$1; shift
    env BENCH_PAUSE=0 BENCH_FRAMES=1000 "$@" "$program" 2>&1 >/dev/null </dev/null |
        awk '/update_display_us/ { print $3 }'
}

# window_us PROGRAM: the same in the window host, whose run is ended once it has written them.
window_us() {
    rm -f "$scratch/window.out"
    VANTRY_HOST=window BENCH_PAUSE=0 BENCH_FRAMES=1000 BENCH_OUT="$scratch/window.out" "$1" >/dev/null 2>&1 </dev/null &
    local pid=$! tries=0
    until [ -s "$scratch/window.out" ] || [ $((tries += 1)) -gt 300 ]; do sleep 0.1; done
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    awk '/update_display_us/ { print $3 }' "$scratch/window.out" 2>/dev/null
}

builds=("$build")
[ -n "$other" ] && builds+=("$other")
declare -A results
for ((i = 0; i < runs; i++)); do
    for b in "${builds[@]}"; do
        p=$b/bench/grader_run
        results[$b,init]+="$(seconds "$p" BENCH_FRAMES=0 BENCH_PAUSE=0) "
        results[$b,real]+="$(seconds "$p") "
        results[$b,virtual]+="$(seconds "$p" VANTRY_CLOCK=virtual) "
        results[$b,plain]+="$(update_us "$p") "
        results[$b,snapshot]+="$(update_us "$p" VANTRY_SNAPSHOT="$scratch/shot.png") "
        rm -rf "$scratch/frames"
        results[$b,frames]+="$(update_us "$p" VANTRY_FRAMES="$scratch/frames") "
        [ -n "${DISPLAY:-}" ] && results[$b,window]+="$(window_us "$p") "
    done
done
m() { printf '%s\n' ${results[$1]} | median; }
printf 'runs: %d interleaved, medians\n' "$runs"
printf '%-44s %12s %12s %12s\n' "" "${build##*/}" "${other:+${other##*/}}" "${other:+ratio}"
# A row: the medians of both builds and, with two, the second's over the first's.
row() {
    local a b ratio=""
    a=$(m "$build,$2")
    if [ -n "$other" ]; then
        b=$(m "$other,$2")
        ratio=$(awk -v a="$a" -v b="$b" 'BEGIN { if (a > 0) printf "%.1fx", b / a }')
    fi
    printf '%-44s %12s %12s %12s\n' "$1" "$a" "${b:-}" "$ratio"
}
row "InitGraphics alone, the whole run (s)" init
row "250 x Pause(0.02), real clock (s)" real
row "250 x Pause(0.02), VANTRY_CLOCK=virtual (s)" virtual
row "UpdateDisplay, no files (us)" plain
row "UpdateDisplay, VANTRY_SNAPSHOT (us)" snapshot
row "UpdateDisplay, VANTRY_FRAMES (us)" frames
if [ -n "${DISPLAY:-}" ]; then
    row "UpdateDisplay, the window host (us)" window
    for b in "${builds[@]}"; do
        awk -v t="$(m "$b,plain")" -v w="$(m "$b,window")" -v n="${b##*/}" \
            'BEGIN { if (w > 0) printf "%s: the terminal host with no files at %.1fx the window host\n", n, t / w }'
    done
fi
if [ -n "$other" ]; then
    for b in "${builds[@]}"; do
        BENCH_PAUSE=0 BENCH_FRAMES=100 VANTRY_SNAPSHOT="$scratch/${b//\//_}.png" "$b/bench/grader_run" >/dev/null 2>&1
    done
    if cmp -s "$scratch/${build//\//_}.png" "$scratch/${other//\//_}.png"; then
        echo "final snapshots: the same bytes"
    else
        echo "final snapshots: DIFFERENT bytes"
    fi
fi
