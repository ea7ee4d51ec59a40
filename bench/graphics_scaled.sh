#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# The drawing benchmarks on a desktop scaled 2x (192 dpi: a 1344 x 768 buffer) beside the same at
# 1x (96 dpi: 672 x 384), runs interleaved, medians of each side by side with their ratio.
# usage: graphics_scaled.sh BUILD-DIR [ROUNDS]
set -euo pipefail
bench=$1/bench/graphics_drawing rounds=${2:-5}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for ((i = 1; i <= rounds; i++)); do
    for dpi in 96 192; do
        BENCH_DPI=$dpi QT_QPA_PLATFORM=offscreen "$bench" --benchmark_filter='^(Line|Arc|Triangle)' \
            --benchmark_format=json >"$out/$dpi.$i.json" 2>/dev/null
    done
done
python3 - "$out" <<'PY'
import glob, json, statistics, sys, collections
times = {}
for dpi in ('96', '192'):
    rows = collections.defaultdict(list)
    for path in glob.glob(f'{sys.argv[1]}/{dpi}.*.json'):
        for run in json.load(open(path))['benchmarks']:
            rows[run['name']].append(run['real_time'])
    times[dpi] = {name: statistics.median(v) for name, v in rows.items()}
print(f"{'benchmark':28} {'1x ns':>10} {'2x ns':>10} {'2x/1x':>6}")
for name in times['96']:
    a, b = times['96'][name], times['192'][name]
    print(f'{name:28} {a:10.0f} {b:10.0f} {b / a:6.2f}')
PY
