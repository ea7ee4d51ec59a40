#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# The reference's cost: building its example programs again from their sources (every
# docs/examples/*.cpp, as doc-NAME), in CPU and wall seconds at -j4, against one program of the
# tests built the same way with the library optimised into it (host_probe, as every program of
# Vantry's own Release build is); then docs.reference's check, the median of RUNS.
# usage: time_reference.sh BUILD-DIR [RUNS]
set -eu
build=$(cd "$1" && pwd) runs=${2:-5}
root=$(cd "$(dirname "$0")/.." && pwd)

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
names=()
for source in "$root"/docs/examples/*.cpp; do names+=("doc-$(basename "$source" .cpp)"); done
cmake --build "$build" --target doc-examples host_probe -j4 >/dev/null
(cd "$build/docs/examples" && rm -f "${names[@]}" && find CMakeFiles -name '*.o' -delete)
/usr/bin/time -f "${#names[@]} examples: %e s wall, %U s user, %S s system" \
    cmake --build "$build" --target doc-examples -j4 2>&1 >/dev/null | tail -1
(cd "$build/tests" && rm -f host_probe CMakeFiles/host_probe.dir/programs/host_probe.cpp.o)
/usr/bin/time -f "host_probe, optimised with the library: %e s wall, %U s user, %S s system" \
    cmake --build "$build" --target host_probe -j4 2>&1 >/dev/null | tail -1

for ((i = 0; i < runs; i++)); do
    start=$(date +%s.%N)
    python3 "$root/docs/tools/reference.py" --check --build "$build" >/dev/null || true
    awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.3f\n", b - a }'
done | median | awk '{ print "docs.reference check: " $1 " s (median)" }'
