#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# Runs graphics_flush under a private Xvfb: prints the refresh latency, then the CPU time the
# idle graphics window uses over five seconds.
# usage: graphics_flush.sh PATH-TO-graphics_flush [DPI]
set -u
program=$1 dpi=${2:-72}
source "$(dirname "$0")/../tests/desktop/xserver.sh"
start_xserver
export QT_FONT_DPI=$dpi BENCH_OUT=$scratch/bench.out
"$program" >"$scratch/app.out" 2>&1 &
pid=$!
wait_for 60 test -s "$BENCH_OUT" || fail "no figures"
echo "UpdateDisplay to screen at $dpi dpi: $(cat "$BENCH_OUT") (ms)"
sleep 1
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
before=$(ticks); sleep 5; after=$(ticks)
echo "idle CPU over 5 s: $(( after - before )) ticks of 1/$(getconf CLK_TCK) s"
kill "$pid"
