#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# graphics_drawing's shapes against their floor (QPainter on a QImage, a lock per operation) and,
# when it was built in, the SDL2 software renderer: each benchmark's median rate over REPS
# repetitions run in random interleaved order, and Vantry's rate over the peer's in the same run
# (above 1.00: Vantry is faster).
# usage: drawing_ratios.sh PATH-TO-graphics_drawing [REPS] [EXTRA-BENCHMARK-OPTION...]
# Pin it to one core on a shared machine: taskset -c 3 bench/drawing_ratios.sh build/bench/graphics_drawing 9
set -euo pipefail
bench=${1:?usage: drawing_ratios.sh PATH-TO-graphics_drawing [REPS] [OPTION...]} reps=${2:-5}
shift $(($# < 2 ? $# : 2))
[ -x "$bench" ] || { echo "not a program: $bench" >&2; exit 1; }
out=$(mktemp)
trap 'rm -f "$out"' EXIT
QT_QPA_PLATFORM=offscreen "$bench" --benchmark_repetitions="$reps" --benchmark_enable_random_interleaving=true \
    --benchmark_min_time=0.2 --benchmark_report_aggregates_only=true \
    --benchmark_out="$out" --benchmark_out_format=json "$@" >/dev/null

python3 - "$out" "$reps" <<'PY'
import json, sys
runs = {r["run_name"]: r["items_per_second"] for r in json.load(open(sys.argv[1]))["benchmarks"]
        if r.get("aggregate_name") == "median" and "items_per_second" in r}
pairs = [("lines", "Line", "FloorLine"), ("quarter arcs (r 20)", "Arc/quarter", "FloorArc/quarter"),
         ("circles (r 20)", "Arc/circle", "FloorArc/circle"), ("text (10 characters)", "Text", "FloorText"),
         ("half-density triangles", "Triangle/half", "FloorTriangle/bit_pattern"),
         ("solid triangles", "Triangle/solid", "FloorTriangle/solid")]
for kind in ("convex", "star"):
    for corners in (10, 100, 1000):
        pairs.append((f"{kind} polygons, {corners}", f"Polygon/{kind}/{corners}", f"FloorPolygon/{kind}/{corners}"))
pairs += [("lines", "Line", "SdlLine"), ("solid triangles", "Triangle/solid", "SdlTriangle")]
print(f"{'shape':<24}{'peer':<28}{'Vantry/s':>12}{'peer/s':>12}{'ratio':>8}")
for shape, ours, peer in pairs:
    if ours not in runs or peer not in runs:
        continue
    print(f"{shape:<24}{peer:<28}{runs[ours]:>12,.0f}{runs[peer]:>12,.0f}{runs[ours] / runs[peer]:>8.2f}")
print(f"medians of {sys.argv[2]} repetitions, interleaved; ratio: Vantry's rate over the peer's")
PY
