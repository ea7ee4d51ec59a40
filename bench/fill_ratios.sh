#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# A solid region over the whole window against memset of a buffer of the same size, at the
# default window (504 x 288) and at 1400 x 850: median times over REPS repetitions run
# interleaved, and the region's time over memset's (1.00: at the memory floor).
# usage: fill_ratios.sh PATH-TO-graphics_fill [REPS]
# Pin it to one core on a shared machine: taskset -c 3 bench/fill_ratios.sh build/bench/graphics_fill 9
set -euo pipefail
bench=${1:?usage: fill_ratios.sh PATH-TO-graphics_fill [REPS]} reps=${2:-9}
[ -x "$bench" ] || { echo "not a program: $bench" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for size in 504x288 1400x850; do
    BENCH_SIZE=$size QT_QPA_PLATFORM=offscreen "$bench" --benchmark_repetitions="$reps" \
        --benchmark_enable_random_interleaving=true --benchmark_min_time=0.2 --benchmark_report_aggregates_only=true \
        --benchmark_out="$out/$size.json" --benchmark_out_format=json >/dev/null
done
python3 - "$out" "$reps" <<'PY'
import json, sys
print(f"{'window':<10}{'region us':>11}{'memset us':>11}{'ratio':>7}")
for size in ("504x288", "1400x850"):
    runs = {r["run_name"]: r["real_time"] / 1000 for r in json.load(open(f"{sys.argv[1]}/{size}.json"))["benchmarks"]
            if r.get("aggregate_name") == "median"}
    if "WholeWindow" in runs and "FloorMemset" in runs:
        print(f"{size:<10}{runs['WholeWindow']:>11.2f}{runs['FloorMemset']:>11.2f}{runs['WholeWindow'] / runs['FloorMemset']:>7.2f}")
print(f"medians of {sys.argv[2]} repetitions, interleaved; ratio: the region's time over memset's")
PY
