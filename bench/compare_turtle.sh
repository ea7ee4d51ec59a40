#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# Vantry against the drawing a beginner would otherwise use, Python's turtle module with its tracer
# off: short lines, radius-20 circles and small filled triangles, in shapes a second, and the ratio.
# Vantry's figures measure drawing into its off-screen buffer only (graphics_drawing runs as the
# terminal host does, with no window and no copy to a screen); turtle's include the one update()
# that shows its shapes on a Tk canvas, here on a private Xvfb.
# usage: compare_turtle.sh PATH-TO-graphics_drawing [TURTLE-COUNT]
# PYTHON names the interpreter (python3 unless set); without tkinter, python3-tk is installed.
set -euo pipefail
bench=${1:?usage: compare_turtle.sh PATH-TO-graphics_drawing [TURTLE-COUNT]} count=${2:-4000}
[ -x "$bench" ] || { echo "not a program: $bench" >&2; exit 1; }
here=$(dirname "$0")
python=${PYTHON:-python3}

if ! "$python" -c 'import tkinter' 2>/dev/null; then
    echo "installing python3-tk" >&2
    apt-get install -y -qq python3-tk >/dev/null || { apt-get update -qq && apt-get install -y -qq python3-tk >/dev/null; }
    python=/usr/bin/python3  # The package serves the system's interpreter.
fi

scratch=$(mktemp -d)
xserver_pid=
stop() {
    if [ -n "$xserver_pid" ]; then kill "$xserver_pid" 2>/dev/null || true; wait "$xserver_pid" 2>/dev/null || true; fi
    rm -rf "$scratch"
}
trap stop EXIT

# Xvfb picks a free display itself and writes its number to the descriptor given to -displayfd.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xserver_pid=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || { echo "Xvfb did not start: $(cat "$scratch/xvfb.log")" >&2; exit 1; }

DISPLAY=:$(head -n 1 "$scratch/display") "$python" "$here/turtle_peer.py" "$count" >"$scratch/turtle"
"$bench" --benchmark_filter='^(Line|Arc/circle|Triangle/half)$' --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_out="$scratch/vantry.json" --benchmark_out_format=json

"$python" - "$scratch/vantry.json" "$scratch/turtle" <<'EOF'
import json, sys
runs = {r["run_name"]: r["items_per_second"] for r in json.load(open(sys.argv[1]))["benchmarks"]
        if r.get("aggregate_name") == "median"}
peer = dict((name, float(rate)) for name, rate in (line.split() for line in open(sys.argv[2])))
print(f"\n{'shape':<18}{'Vantry items/s':>16}{'turtle items/s':>16}{'ratio':>10}")
for shape, name, peer_name in (("lines", "Line", "lines"), ("circles (r 20)", "Arc/circle", "circles"),
                               ("filled triangles", "Triangle/half", "triangles")):
    v, t = runs[name], peer[peer_name]
    print(f"{shape:<18}{v:>16,.0f}{t:>16,.0f}{v / t:>9.0f}x")
print("Vantry: medians of 5 repetitions, buffer only; turtle: median of 5 runs, update() included")
EOF
