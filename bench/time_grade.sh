#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# vantry grade's costs, medians of interleaved runs, with this build installed in a scratch folder:
#   (1) a class of N copies of the sample's correct submission, built once and graded: the whole
#       grading's wall time, and per run the sealed run's wall time against the program alone (run
#       bare, as grade-one.sh would run it, without a sandbox), with the sandbox's own start (a
#       sealed /bin/true) beside; the sealed run with its folder capped (a tmpfs, copied out at
#       the end, as vantry grade runs tests) and without; then the class graded again with
#       its builds kept (the cache warmed once, then timed);
#   (2) the old kit on the same class (grade-all.sh, programs built by build-submissions.sh),
#       for the per-run figure before;
#   (3) a 250-frame animation, as the library writes it, compared with the same a pixel to the
#       right, every frame differing: vantry grade's comparison against compare.py's.
# usage: time_grade.sh BUILD-DIR [SUBMISSIONS] [RUNS]
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: time_grade.sh BUILD-DIR [SUBMISSIONS] [RUNS]}" && pwd)
count=${2:-300} runs=${3:-5}
scratch=$(mktemp -d /tmp/vantry-time-grade.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
sample=$here/examples/grading/sample
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
now() { date +%s.%N; }
since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.4f\n", b - a }'; }

cmake --install "$build" --prefix "$scratch/prefix" >/dev/null || exit 1
vantry=$scratch/prefix/bin/vantry
grade_modules=$scratch/prefix/share/vantry/grade

# The class: one folder per submission, the sample's correct one each time; one test.
mkdir -p "$scratch/class" "$scratch/task"
for ((i = 0; i < count; i++)); do cp -R "$sample/submissions/correct" "$scratch/class/s$(printf %04d "$i")"; done
cp -R "$sample/reference" "$sample/input.txt" "$sample/events.txt" "$scratch/task/"
printf 'reference = "reference"\n[[test]]\nname = "five polygons"\ninput = "input.txt"\nevents = "events.txt"\n' \
    >"$scratch/task/assignment.toml"
jobs=$(nproc)
[ "$jobs" -le 6 ] || jobs=6

echo "== (1) vantry grade, $count submissions, --jobs $jobs"
start=$(now)
export XDG_CACHE_HOME=$scratch/cache
"$vantry" grade "$scratch/task/assignment.toml" "$scratch/class" -o "$scratch/results" --jobs "$jobs" --no-cache >"$scratch/grade.log" 2>&1 ||
    { tail "$scratch/grade.log"; exit 1; }
total=$(since "$start")
echo "whole grading (builds included): $total s; $(tail -n 1 "$scratch/grade.log")"
python3 - "$scratch/results/results.json" <<'PYTHON'
import json, statistics, sys
data = json.load(open(sys.argv[1]))
walls = [r["wall"] for r in data["records"]]
builds = [s["build"]["wall"] for s in data["submissions"]]
print(f"sealed run, as graded {len(walls)} times in parallel: median {statistics.median(walls):.4f} s")
print(f"build of one submission (loose .cpp, in parallel): median {statistics.median(builds):.3f} s")
PYTHON

"$vantry" grade "$scratch/task/assignment.toml" "$scratch/class" -o "$scratch/results-cached" --jobs "$jobs" >/dev/null 2>&1
start=$(now)
"$vantry" grade "$scratch/task/assignment.toml" "$scratch/class" -o "$scratch/results-cached" --jobs "$jobs" >"$scratch/cached.log" 2>&1 ||
    { tail "$scratch/cached.log"; exit 1; }
echo "the whole grading again, every build from the cache: $(since "$start") s"

# One program, one sealed run, the sandbox alone: interleaved, one at a time.
program=$scratch/results/submissions/s0000/build/program
mkdir -p "$scratch/bare"
cp "$program" "$scratch/bare/program"
declare -A t
for ((i = 0; i < runs; i++)); do
    start=$(now)
    (cd "$scratch/bare" && VANTRY_HOST=terminal VANTRY_CLOCK=virtual VANTRY_ECHO_INPUT=1 VANTRY_EVENTS="$sample/events.txt" \
        VANTRY_SNAPSHOT="$scratch/bare/final.png" VANTRY_FRAMES="$scratch/bare/frames" \
        ./program <"$sample/input.txt" >"$scratch/bare/transcript.txt" 2>&1)
    t[bare]+="$(since "$start") "
    for kind in sealed capped; do
    t[$kind]+="$(/usr/bin/python3 - "$grade_modules" "$scratch" "$program" "$sample" "$kind" <<'PYTHON'
import os, sys, time
sys.path.insert(0, sys.argv[1])
from vantry_grade import sandbox
scratch, program, sample, kind = sys.argv[2:6]
box = sandbox.Sandbox(os.path.join(scratch, "prefix"), 1)
folder = os.path.join(scratch, "sealed")
import shutil
shutil.rmtree(folder, ignore_errors=True)
os.makedirs(folder)
limits = sandbox.Limits(10, 512 << 20, 10 << 20, 64, 64 << 20 if kind == "capped" else None)
env = {"VANTRY_HOST": "terminal", "VANTRY_CLOCK": "virtual", "VANTRY_ECHO_INPUT": "1",
       "VANTRY_EVENTS": "/grading/events.txt", "VANTRY_SNAPSHOT": "/grading/run/final.png",
       "VANTRY_FRAMES": "/grading/run/frames"}
start = time.monotonic()
box.run(folder, ["./program"], binds=[(program, "/grading/run/program", False),
        (os.path.join(sample, "events.txt"), "/grading/events.txt", False)], env=env,
        stdin=os.path.join(sample, "input.txt"), stdout=os.path.join(folder, "transcript.txt"), limits=limits)
print(f"{time.monotonic() - start:.4f}")
PYTHON
) "
    done
    t[true]+="$(/usr/bin/python3 - "$grade_modules" "$scratch" <<'PYTHON'
import os, sys, time
sys.path.insert(0, sys.argv[1])
from vantry_grade import sandbox
box = sandbox.Sandbox(os.path.join(sys.argv[2], "prefix"), 1)
folder = os.path.join(sys.argv[2], "true")
os.makedirs(folder, exist_ok=True)
start = time.monotonic()
box.run(folder, ["/bin/true"], stdout=os.path.join(folder, "out"), limits=sandbox.Limits(10, 512 << 20, 1 << 20, 64))
print(f"{time.monotonic() - start:.4f}")
PYTHON
) "
done
m() { printf '%s\n' ${t[$1]} | median; }
bare=$(m bare) sealed=$(m sealed) nothing=$(m true)
echo "one at a time, $runs runs, medians: the program alone $bare s; sealed $sealed s; a sealed /bin/true $nothing s"
echo "sealed with its folder capped at 64 MB (a tmpfs, copied out): $(m capped) s"
awk -v b="$bare" -v s="$sealed" -v n="$nothing" 'BEGIN {
    printf "sealed / alone: %.2fx; target (2x the program + the sandbox start): %.4f s -> %s\n", s / b, 2 * b + n, (s <= 2 * b + n) ? "met" : "NOT met" }'

echo "== (2) the old kit, $count submissions, --jobs $jobs"
kit=$here/examples/grading
start=$(now)
"$kit/build-submissions.sh" --vantry "$here" --reference "$sample/reference" --jobs "$jobs" "$scratch/class" "$scratch/kit-build" \
    >"$scratch/kit-build.log" 2>&1 || { tail "$scratch/kit-build.log"; exit 1; }
built=$(since "$start")
start=$(now)
"$kit/grade-all.sh" --jobs "$jobs" --input "$sample/input.txt" --events "$sample/events.txt" \
    "$scratch/kit-build/reference/program" "$scratch/kit-build/submissions" "$scratch/kit-results" >"$scratch/kit.log" 2>&1
graded=$(since "$start")
echo "build-submissions.sh $built s; grade-all.sh $graded s ($(tail -n 1 "$scratch/kit.log"))"
awk -v g="$graded" -v n="$count" -v j="$jobs" 'BEGIN { printf "per run, grade-one.sh and compare.py: %.4f s of wall time x %d jobs / %d runs = %.4f s\n", g, j, n, g * j / n }'

echo "== (3) 250 frames that differ in every one"
# An animation as the library writes it, and the same a pixel to the right.
cat >"$scratch/animation.cpp" <<'CPP'
#include <cstdlib>
#include <vantry.h>
int Main() {
    InitGraphics();
    const double shift = std::getenv("SHIFT") ? 1.0 / 72 : 0;
    for (int i = 0; i < 250; i++) {
        SetEraseMode(true);
        DrawArc(0.3, 0, 360);
        SetEraseMode(false);
        MovePen(0.5 + i * 0.02 + shift, 1.5);
        DrawArc(0.3, 0, 360);
        Pause(0.02);
    }
    return 0;
}
CPP
libdir=$(dirname "$(find "$scratch/prefix" -name vantry.pc | head -n 1)")
# shellcheck disable=SC2046 # pkg-config's flags are words.
g++ -O2 -o "$scratch/animation" "$scratch/animation.cpp" $(PKG_CONFIG_PATH=$libdir pkg-config --cflags --libs vantry) || exit 1
for side in reference run; do
    mkdir -p "$scratch/frames/$side"
    echo 0 >"$scratch/frames/$side/status"
    : >"$scratch/frames/$side/transcript.txt"
done
VANTRY_HOST=terminal VANTRY_CLOCK=virtual VANTRY_FRAMES="$scratch/frames/reference/frames" "$scratch/animation"
SHIFT=1 VANTRY_HOST=terminal VANTRY_CLOCK=virtual VANTRY_FRAMES="$scratch/frames/run/frames" "$scratch/animation"
/usr/bin/python3 - "$grade_modules" "$here/examples/grading" "$scratch" "$runs" <<'PYTHON'
import os, statistics, subprocess, sys, time
sys.path.insert(0, sys.argv[1])
from vantry_grade import assignment, judge
kit, scratch, runs = sys.argv[2], sys.argv[3], int(sys.argv[4])
with open(os.path.join(scratch, "frames", "a.toml"), "w") as f:
    # Every frame is compared: a few pixels of each may be off (the erased circle's traces).
    f.write('reference = "."\n[[test]]\npictures = { shift = 1, pixels = 100 }\n')
test = assignment.load(os.path.join(scratch, "frames", "a.toml")).tests[0]
def run(side):
    folder = os.path.join(scratch, "frames", side)
    frames = sorted(os.path.join(folder, "frames", n) for n in os.listdir(os.path.join(folder, "frames")))
    return judge.Run(folder=folder, status=0, frames=frames)
ours, old = [], []
for _ in range(runs):
    start = time.monotonic()
    verdict = judge.judge(run("reference"), run("run"), test, os.path.join(scratch, "difference.png"))
    ours.append(time.monotonic() - start)
    start = time.monotonic()
    subprocess.run([sys.executable, os.path.join(kit, "compare.py"), os.path.join(scratch, "frames", "reference"),
                    os.path.join(scratch, "frames", "run")], capture_output=True)
    old.append(time.monotonic() - start)
print(f"vantry grade's comparison of {len(run('run').frames)} frame pairs, each differing "
      f"(shift 1: {verdict.status}): median {statistics.median(ours):.3f} s")
print(f"compare.py (pure Python PNG decoding): median {statistics.median(old):.3f} s; "
      f"ratio {statistics.median(old) / statistics.median(ours):.0f}x")
PYTHON
