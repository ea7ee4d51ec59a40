#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# How long a crash report takes in a large student program: from the fault to the last line of
# its report (the student's at-lines, read from the program's own debug information), in the
# terminal host. A generated program of many functions is built as a student's is, with the
# installed Vantry's pkg-config flags (the checks and -g included), to at least 10 MB, and run
# ROUNDS times for each fault; prints the median and the slowest against the 0.5 s target.
# usage: bench/time_fault_report.sh [ROUNDS]   (PKG_CONFIG_PATH may name another Vantry)
set -euo pipefail
rounds=${1:-15}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

python3 - "$scratch/big.cpp" <<'PY'
import sys
parts = ['#include <chrono>', '#include <iostream>', '#include <map>', '#include <sstream>',
         '#include <string>', '#include <vector>', '#include <vantry.h>', '']
for i in range(1500):
    parts.append(f'''
struct Record{i} {{ std::string name; std::vector<double> values; std::map<std::string, int> counts; }};
std::string Describe{i}(const std::vector<Record{i}> &records) {{
    std::ostringstream out;
    for (const Record{i} &r : records) {{
        out << r.name << ' ' << r.values.size();
        for (const auto &[key, count] : r.counts) out << key << '=' << count;
    }}
    return out.str();
}}''')
parts.append('''
static long Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
int Deeper(std::vector<int> &marks, int depth) {
    if (depth > 0) return Deeper(marks, depth - 1) + 1;
    std::cout << "fault at " << Now() << std::endl;
    return marks[marks.size()];
}
int Main() {
    std::vector<int> marks(3);
    std::string all;''')
for i in range(0, 1500, 50):
    parts.append(f'    all += Describe{i}({{}});')
parts.append('''    std::cout << all.size() << std::endl;
    return Deeper(marks, 20);
}''')
open(sys.argv[1], 'w').write('\n'.join(parts) + '\n')
PY
echo "building a large program..."
# shellcheck disable=SC2046 # pkg-config's flags are words.
g++ -O2 "$scratch/big.cpp" -o "$scratch/big" $(pkg-config --cflags --libs vantry)
size=$(stat -c %s "$scratch/big")
echo "program: $((size / 1000000)) MB, of which debug information: $(($(size -A "$scratch/big" | awk '/^\.debug/ {s += $2} END {print s}') / 1000000)) MB"
[ "$size" -ge 10000000 ] || { echo "the program is under 10 MB: the measurement would be unfair"; exit 1; }

python3 - "$scratch/big" "$rounds" <<'PY'
import os, statistics, subprocess, sys, time
program, rounds = sys.argv[1], int(sys.argv[2])
times = []
for _ in range(rounds):
    run = subprocess.Popen([program], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                           env=dict(os.environ, VANTRY_HOST='terminal'))
    err = run.stderr.read()  # to its end: the report's last line, then the process ends
    done = time.monotonic_ns()
    out = run.stdout.read().decode()
    run.wait()
    fault = int(out.split('fault at ')[1].split()[0])
    lines = err.decode().splitlines()
    if not any(l.startswith('  at big.cpp:') for l in lines):
        sys.exit('no at-line in the report:\n' + err.decode())
    times.append((done - fault) / 1e9)
median, worst = statistics.median(times), max(times)
print(f'report: ' + ' | '.join(lines))
print(f'fault to last report line, {rounds} runs: median {median * 1000:.0f} ms, slowest {worst * 1000:.0f} ms; '
      f'target 500 ms: {median / 0.5:.2f}x of it')
PY
