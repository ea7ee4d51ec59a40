#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# graphics_drawing's shapes against the fastest peer that draws them: QPainter on a QImage (a lock
# per operation), and, when they were built in, cairo on an image surface and the SDL2 software
# renderer. Each benchmark's median rate over REPS repetitions run in random interleaved order;
# every peer's rate beside Vantry's, and Vantry's rate over the fastest one's (above 1.00: Vantry
# is faster than all of them).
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
# Each row: what Vantry draws, and the same drawn by QPainter, cairo and SDL (None: it has no such call).
rows = [("lines", "Line", "FloorLine", "CairoLine", "SdlLine"),
        ("wide lines (5), short", "Stroke/wide/7/5", "FloorStroke/wide/7/5", None, None),
        ("wide lines (5), long", "Stroke/wide/70/50", "FloorStroke/wide/70/50", None, None),
        ("smooth lines, short", "Stroke/smooth/7/5", "FloorStroke/smooth/7/5", None, None),
        ("smooth lines, long", "Stroke/smooth/70/50", "FloorStroke/smooth/70/50", None, None),
        ("smooth, QPainter outline, short", "Stroke/smooth/7/5", "FloorStrokeOutline/7/5", None, None),
        ("smooth, QPainter outline, long", "Stroke/smooth/70/50", "FloorStrokeOutline/70/50", None, None),
        ("smooth wide (5), short", "Stroke/smooth_wide/7/5", "FloorStroke/smooth_wide/7/5", None, None),
        ("smooth wide (5), long", "Stroke/smooth_wide/70/50", "FloorStroke/smooth_wide/70/50", None, None),
        ("wide quarter arcs (5)", "StrokeArc/wide/90", "FloorStrokeArc/wide/90", None, None),
        ("wide circles (5)", "StrokeArc/wide/360", "FloorStrokeArc/wide/360", None, None),
        ("smooth quarter arcs", "StrokeArc/smooth/90", "FloorStrokeArc/smooth/90", None, None),
        ("smooth circles", "StrokeArc/smooth/360", "FloorStrokeArc/smooth/360", None, None),
        ("quarter arcs (r 20)", "Arc/quarter", "FloorArc/quarter", "CairoArc/quarter", None),
        ("circles (r 20)", "Arc/circle", "FloorArc/circle", "CairoArc/circle", None),
        ("text (10 characters)", "Text/same", "FloorText/same", "CairoText", None),
        ("text, changing", "Text/changing", "FloorText/changing", "CairoChangingText", None),
        ("half-density triangles", "Triangle/half", "FloorTriangle/bit_pattern", "CairoTriangle/half", None),
        ("solid triangles", "Triangle/solid", "FloorTriangle/solid", "CairoTriangle/solid", "SdlTriangle")]
for kind in ("convex", "star"):
    for corners in (10, 100, 1000):
        rows.append((f"{kind} polygons, {corners}", f"Polygon/{kind}/{corners}", f"FloorPolygon/{kind}/{corners}",
                     f"CairoPolygon/{kind}/{corners}", f"SdlPolygon/{kind}/{corners}"))
names = ("QPainter", "cairo", "SDL")
rate = lambda name: runs.get(name) if name else None
print(f"{'shape':<32}{'Vantry/s':>12}" + "".join(f"{n + '/s':>12}" for n in names) + f"  {'fastest':<9}{'ratio':>6}")
for shape, ours, *peers in rows:
    rates = [rate(p) for p in peers]
    present = [(r, n) for r, n in zip(rates, names) if r]
    if ours not in runs or not present:
        continue
    best, best_name = max(present)
    cells = "".join(f"{r:>12,.0f}" if r else f"{'-':>12}" for r in rates)
    print(f"{shape:<32}{runs[ours]:>12,.0f}{cells}  {best_name:<9}{runs[ours] / best:>6.2f}")
print(f"medians of {sys.argv[2]} repetitions, interleaved; ratio: Vantry's rate over the fastest peer's")
PY
