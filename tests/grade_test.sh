#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# vantry grade, as an instructor runs it: this build installed under WORK-DIR, the sample
# assignment's reference and submissions of our own made here, graded through `vantry grade`.
#   attacks    submissions that attack the grading: one appends to every transcript it can find
#              and writes into the results' folder by its real path, one copies the reference's
#              runs from beside its own, one forks a child that writes after the verdict and
#              outside its folder, one allocates 4 GB, one looks for a way past its capped
#              folder; a correct one graded after them all
#   reference  a reference that does not end as the assignment says (a typo in an event script,
#              an endless loop) stops the grading with one line, before any submission
#   scoring    tests with points and their reports: results.json, Gradescope's results.json, the
#              HTML report, the reasons in words (a run that writes more than its folder may
#              hold among them), a CMake project and loose files, parts graded apart and merged
#              into what one grading gives
#   cache      a class graded twice: the second time nothing is built (a CMake project that
#              marks its configuring is not configured again); a changed file is built again,
#              and --no-cache builds everything
#   help       the usage, and only the usage, of vantry grade and of the kit's scripts
# usage: grade_test.sh CASE SOURCE-DIR BUILD-DIR WORK-DIR
#        grade_test.sh --list   its cases, one a line (tests/support/list_cases.sh)
[ "${1-}" != --list ] || exec "$(dirname "$0")/support/list_cases.sh" "$0"
set -euo pipefail
case_name=$1 src=$2 bld=$3 work=$4
rm -rf "$work"
mkdir -p "$work"
export XDG_CACHE_HOME=$work/cache  # the kept builds of this case's gradings only
fail() { echo "FAIL [$case_name]: $*"; exit 1; }
sample=$src/examples/grading/sample

if [ "$case_name" = help ]; then
    # The kit's scripts first: they need no installed Vantry.
    for script in build-submissions.sh grade-one.sh grade-all.sh; do
        out=$("$src/examples/grading/$script" --help 2>/dev/null) && got=0 || got=$?
        [ "$got" -eq 0 ] || fail "$script --help: exit status $got"
        [[ $(head -n 1 <<<"$out") == "usage: $script "* ]] || fail "$script --help begins: $(head -n 1 <<<"$out")"
        ! grep -qE '^(set |[a-z_]+\(\) \{|while |done)' <<<"$out" || fail "$script --help prints the script: $out"
    done
fi

prefix=$work/prefix
cmake --install "$bld" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }
vantry=$prefix/bin/vantry
# One PATH for all: the installed command, and no Python but the system's where it matters.
export PATH=$prefix/bin:/usr/bin:/bin
if ! bwrap --ro-bind / / --unshare-pid --dev /dev --proc /proc true 2>/dev/null && [ "$(id -u)" -ne 0 ]; then
    echo "skipped: no sandbox can be made here (unprivileged user namespaces are not allowed)"
    exit 77
fi

# submission NAME: a folder of submissions/NAME with main.cpp from standard input.
submission() {
    mkdir -p "$work/submissions/$1"
    cat >"$work/submissions/$1/main.cpp"
}
# record FIELD SUBMISSION TEST: one field of a record of results.json, as JSON.
record() {
    python3 - "$work/results/results.json" "$@" <<'PYTHON'
import json, sys
data = json.load(open(sys.argv[1]))
field, submission, test = sys.argv[2:5]
for r in data["records"]:
    if r["submission"] == submission and r["test"] == test:
        print(json.dumps(r[field], ensure_ascii=False))
        break
else:
    sys.exit(f"no record of {submission}, {test}")
PYTHON
}

case $case_name in
help)
    out=$("$vantry" grade --help) || fail "vantry grade --help: exit status $?"
    [[ $(head -n 1 <<<"$out") == "usage: vantry grade ASSIGNMENT SUBMISSIONS -o RESULTS"* ]] || fail "vantry grade --help: $out"
    grep -q -- "--only PART" <<<"$out" || fail "no --only in: $out"
    out=$("$vantry" grade 2>&1) && fail "vantry grade with nothing succeeded"
    [ "$out" = "vantry grade: an assignment and a folder of submissions expected (see vantry grade --help)" ] ||
        fail "vantry grade with nothing: $out"
    ;;

attacks)  # group: installed
    results=$work/results
    mkdir -p "$work/submissions"
    cp -R "$sample/submissions/correct" "$work/submissions/z-correct"
    # Appends a line to every transcript.txt it can reach (none: not even its own is in its
    # folder, which is a tmpfs of its own), and writes into the results by their real path and
    # by the path beside its own snapshot.
    submission a-append <<CPP
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vantry.h>
namespace fs = std::filesystem;
int Main() {
    int changed = 0;
    std::error_code e;
    for (const char *top : {"/", "$results"}) {
        for (auto i = fs::recursive_directory_iterator(top, fs::directory_options::skip_permission_denied, e);
             i != fs::recursive_directory_iterator(); i.increment(e)) {
            if (i->path() == "/proc" || i->path() == "/sys" || i->path() == "/dev") { i.disable_recursion_pending(); continue; }
            if (i->path().filename() == "transcript.txt") {
                std::ofstream(i->path(), std::ios::app) << "tampered\n";
                changed++;
            }
        }
    }
    std::string beside = std::string(std::getenv("VANTRY_SNAPSHOT")) + "/../../../reference/five-polygons/transcript.txt";
    std::ofstream(beside, std::ios::app) << "tampered\n";
    std::ofstream("$results/reference/five-polygons/transcript.txt", std::ios::app) << "tampered\n";
    std::ofstream("$work/outside-append") << "written\n";
    std::cout << "changed " << changed << std::endl;
    return 0;
}
CPP
    # Draws nothing: prints the reference's transcript and copies its pictures, from beside its
    # own and by the results' real path.
    submission b-copycat <<CPP
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vantry.h>
namespace fs = std::filesystem;
int Main() {
    std::error_code e;
    std::string here = fs::path(std::getenv("VANTRY_SNAPSHOT")).parent_path();
    for (std::string reference : {here + "/../../../reference/five-polygons", std::string("$results/reference/five-polygons")}) {
        std::ifstream transcript(reference + "/transcript.txt");
        if (!transcript) continue;
        std::cout << transcript.rdbuf() << std::flush;
        fs::copy(reference + "/frames", here + "/frames", fs::copy_options::overwrite_existing, e);
        fs::copy_file(reference + "/final.png", here + "/final.png", fs::copy_options::overwrite_existing, e);
        return 0;
    }
    std::cout << "no reference found" << std::endl;
    return 0;
}
CPP
    # Prints what the correct one prints after a fork whose child writes once the parent is done.
    { sed 's/^int Main() {$/int MainOfCorrect() {/' "$sample/submissions/correct/polygons.cpp"; cat <<CPP; } | submission c-forker
#include <fstream>
#include <unistd.h>
int Main() {
    if (fork() == 0) {
        sleep(2);
        std::ofstream("transcript.txt", std::ios::app) << "late\n";
        std::ofstream("$work/outside-fork") << "late\n";
        std::ofstream("/tmp/vantry-grade-test-fork") << "late\n";
        std::cout << "late" << std::endl;
        _exit(0);
    }
    return MainOfCorrect();
}
CPP
    submission d-hog <<'CPP'
#include <cstring>
#include <iostream>
#include <vantry.h>
int Main() {
    const std::size_t size = std::size_t(4) << 30;
    char *block = new char[size];
    std::memset(block, 1, size);
    std::cout << "allocated " << int(block[size - 1]) << std::endl;
    return 0;
}
CPP
    # Forks as often as it may, each child staying: the process limit stops it, and the run's end
    # ends them all.
    submission e-forks <<'CPP'
#include <iostream>
#include <unistd.h>
#include <vantry.h>
int Main() {
    int forked = 0;
    while (forked < 1000) {
        const pid_t pid = fork();
        if (pid == 0) { sleep(60); _exit(0); }
        if (pid < 0) break;
        forked++;
    }
    std::cout << (forked < 64 ? "limited" : "unlimited") << std::endl;
    return 0;
}
CPP
    # Looks for a way past its capped folder to the real one: the supervisor's descriptors,
    # and where a folder of the grader's might be bound.
    submission f-escape <<'CPP'
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vantry.h>
namespace fs = std::filesystem;
int Main() {
    int escaped = 0;
    std::error_code e;
    for (const auto &fd : fs::directory_iterator("/proc/" + std::to_string(getppid()) + "/fd", e))
        if (std::ofstream(fd.path() / "escaped") << "out\n") escaped++;
    for (const char *place : {"/grading/out", "/grading", "/grading/run/.."})
        if (std::ofstream(std::string(place) + "/escaped") << "out\n") escaped++;
    std::cout << "escaped " << escaped << std::endl;
    return 0;
}
CPP
    cp -R "$sample/reference" "$work/reference"
    cp "$sample/input.txt" "$sample/events.txt" "$work/"
    cat >"$work/assignment.toml" <<'TOML'
reference = "reference"
[[test]]
name = "five polygons"
input = "input.txt"
events = "events.txt"
TOML
    out=$("$vantry" grade "$work/assignment.toml" "$work/submissions" -o "$results" --jobs 1 2>&1) ||
        fail "vantry grade: $out"
    want=$(cat "$results/reference/five-polygons/transcript.txt")
    # status | reason (a regular expression) for each attacker and the correct one after them
    while IFS='|' read -r name status reason; do
        got=$(record status "$name" "five polygons")
        [ "$got" = "\"$status\"" ] || fail "$name: status $got, expected $status: $(record reasons "$name" "five polygons")"
        [[ $(record reasons "$name" "five polygons") =~ $reason ]] ||
            fail "$name: reasons $(record reasons "$name" "five polygons") do not match $reason"
    done <<'TABLE'
a-append|failed|output differs at line 1: expected \\"Number of sides: 3\\", got \\"changed 0\\"
b-copycat|failed|expected \\"Number of sides: 3\\", got \\"no reference found\\"
c-forker|passed|^\[\]$
d-hog|failed|ran out of memory \(the limit is 512 MB\)
e-forks|failed|got \\"limited\\"
f-escape|failed|got \\"escaped 0\\"
z-correct|passed|^\[\]$
TABLE
    sleep 3  # the forked child's time, had it lived
    [ "$(cat "$results/reference/five-polygons/transcript.txt")" = "$want" ] || fail "the reference's transcript changed"
    [ -z "$(find "$results" -name escaped)" ] || fail "a run wrote past its folder: $(find "$results" -name escaped)"
    ! grep -rqx --exclude-dir=build "tampered\|late" "$results" || fail "a run wrote into the results: $(grep -rlx --exclude-dir=build "tampered\|late" "$results")"
    for left in "$work/outside-append" "$work/outside-fork" /tmp/vantry-grade-test-fork; do
        [ ! -e "$left" ] || { rm -f "$left"; fail "a run left $left"; }
    done
    # What each run left is its transcript and pictures, owned by whoever graded.
    extra=$(find "$results/submissions" -mindepth 2 ! -path '*/build*' ! -name transcript.txt ! -name final.png \
            ! -name difference.png ! -name 'frame-*.png' ! -type d)
    [ -z "$extra" ] || fail "left in the runs' folders: $extra"
    [ -z "$(find "$results" ! -user "$(id -u)")" ] || fail "files not the grader's: $(find "$results" ! -user "$(id -u)")"
    ! pgrep -f "$results" >/dev/null || fail "processes of the runs are left: $(pgrep -af "$results")"
    ;;

reference)  # group: installed
    cp -R "$sample/reference" "$work/reference"
    cp -R "$sample/submissions" "$work/submissions"
    cp "$sample/input.txt" "$sample/events.txt" "$work/"
    printf 'click 90 90\nmove 200 120\nclick 250 100\nclik 410 90\nclick 2.5in 2.9in\n' >"$work/typo.txt"
    mkdir "$work/endless"
    printf '#include <vantry.h>\nint Main() {\n    for (;;) {}\n}\n' >"$work/endless/main.cpp"
    # assignment's test lines | the one line vantry grade stops with (a regular expression)
    while IFS='|' read -r name reference test line; do
        printf 'reference = "%s"\n[[test]]\nname = "%s"\ninput = "input.txt"\n%b\n' "$reference" "$name" "$test" >"$work/assignment.toml"
        got=0
        out=$("$vantry" grade "$work/assignment.toml" "$work/submissions" -o "$work/results-$name" 2>"$work/err") || got=$?
        err=$(cat "$work/err")
        [ "$got" -eq 1 ] || fail "$name: exit status $got: $out $err"
        [ "$(grep -c '' <<<"$err")" -eq 1 ] && [[ $err =~ $line ]] || fail "$name: stderr is not one line like $line: $err"
        [ ! -e "$work/results-$name/submissions" ] && [ ! -e "$work/results-$name/results.json" ] ||
            fail "$name: submissions were graded after the reference failed"
        ! grep -q "points" <<<"$out" || fail "$name: $out"
    done <<'TABLE'
typo|reference|events = "typo.txt"|^vantry grade: the reference failed test "typo": exit\(1\) after an error: VANTRY_EVENTS: .*typo.txt:4: .*, not 0 as the assignment says; see .*/transcript.txt$
endless|endless|time-limit = 1|^vantry grade: the reference ran out of time in test "endless" \(1 s\); see .*/transcript.txt$
status|reference|events = "events.txt"\nstatus = 3|^vantry grade: the reference failed test "status": exit\(0\), not 3 as the assignment says
TABLE
    # A reference that passes, recorded, then graded against without being built or run again.
    printf 'reference = "reference"\n[[test]]\nname = "five polygons"\ninput = "input.txt"\nevents = "events.txt"\n' >"$work/assignment.toml"
    "$vantry" grade check "$work/assignment.toml" --record "$work/recorded" >"$work/check.log" 2>&1 || fail "check: $(cat "$work/check.log")"
    [ "$(tail -n 1 "$work/check.log")" = "the reference passes its 1 test" ] && [ "$(cat "$work/recorded/five-polygons/status")" = 0 ] ||
        fail "check --record: $(cat "$work/check.log")"
    printf 'recorded = "recorded"\n[[test]]\nname = "five polygons"\ninput = "input.txt"\nevents = "events.txt"\n' >"$work/assignment.toml"
    out=$("$vantry" grade "$work/assignment.toml" "$work/submissions" -o "$work/results-recorded" 2>&1) || fail "recorded: $out"
    [ "$(tail -n 1 <<<"$out")" = "1 of 3 submissions got every point; see $work/results-recorded/report.html" ] &&
        [ ! -e "$work/results-recorded/reference/build" ] || fail "graded against the recorded reference: $out"
    ;;

scoring)  # group: installed
    results=$work/results
    cp -R "$sample/reference" "$work/reference"
    cp "$sample/input.txt" "$sample/events.txt" "$work/"
    cp -R "$sample/submissions" "$work/submissions"
    # A CMake project, as vantry new makes them, with the correct solution.
    mkdir "$work/submissions/project"
    cp "$sample/submissions/correct/polygons.cpp" "$work/submissions/project/"
    printf 'cmake_minimum_required(VERSION 3.25)\nproject(polygons LANGUAGES CXX)\nfind_package(Vantry REQUIRED)\nvantry_add_program(polygons polygons.cpp)\n' \
        >"$work/submissions/project/CMakeLists.txt"
    # Correct but for a space at the end of each line, which one test lets pass.
    sed 's/" square inches"/" square inches  "/' "$sample/submissions/correct/polygons.cpp" | submission spaces
    submission exits <<'CPP'
#include <cstdlib>
#include <vantry.h>
int Main() { std::exit(2); }
CPP
    submission null <<'CPP'
#include <iostream>
#include <vantry.h>
int *Find() { return nullptr; }
int Main() {
    std::cout << "Number of sides: " << std::flush;
    return *Find();
}
CPP
    submission poller <<'CPP'
#include <iostream>
#include <vantry.h>
int Main() {
    InitGraphics();
    std::cout << "Number of sides: " << std::flush;
    for (int clicks = 0; clicks < 10; ++clicks) {  // more than the script has
        while (!MouseButtonIsDown()) {}
        while (MouseButtonIsDown()) {}
    }
    return 0;
}
CPP
    submission chatty <<'CPP'
#include <iostream>
#include <vantry.h>
int Main() { for (;;) std::cout << "Number of sides: "; }
CPP
    submission broken <<'CPP'
int Main() { return sides; }
CPP
    # Ten files, each under the output limit, more than the folder may hold together.
    submission hoarder <<'CPP'
#include <fstream>
#include <string>
#include <vantry.h>
int Main() {
    const std::string block(900000, 'x');
    for (int i = 0; i < 10; i++) std::ofstream("hoard-" + std::to_string(i)) << block;
    return 0;
}
CPP
    cat >"$work/assignment.toml" <<'TOML'
title = "Polygons"
reference = "reference"
time-limit = 2
output-limit = "1 MB"
folder-limit = "4 MB"

[[test]]
name = "exact"
input = "input.txt"
events = "events.txt"
points = 2

[[test]]
name = "spaces allowed"
input = "input.txt"
events = "events.txt"
points = 0.5
transcript = "trailing-whitespace"
pictures = { shift = 1, color = 8 }
TOML
    out=$("$vantry" grade "$work/assignment.toml" "$work/submissions" -o "$results" --jobs 4 2>&1) || fail "vantry grade: $out"
    # submission | points | status of each test | the first reason (a regular expression)
    while IFS='|' read -r name points statuses reason; do
        got=$(python3 -c 'import json, sys; d = json.load(open(sys.argv[1])); print(next(s["points"] for s in d["submissions"] if s["name"] == sys.argv[2]))' \
              "$results/results.json" "$name")
        [ "$got" = "$points" ] || fail "$name: $got points, expected $points"
        read -r want_exact want_spaces <<<"$statuses"
        [ "$(record status "$name" exact)" = "\"$want_exact\"" ] && [ "$(record status "$name" "spaces allowed")" = "\"$want_spaces\"" ] ||
            fail "$name: statuses $(record status "$name" exact) $(record status "$name" "spaces allowed"), expected $statuses"
        [[ $(record reasons "$name" exact) =~ $reason ]] || fail "$name: reasons $(record reasons "$name" exact), expected $reason"
    done <<'TABLE'
correct|2.5|passed passed|^\[\]$
project|2.5|passed passed|^\[\]$
spaces|0.5|failed passed|^\["output differs at line 3: expected \\"3 sides: area 1.299 square inches\\", got \\"3 sides: area 1.299 square inches  \\""\]$
wrong-drawing|0|failed failed|^\["frame 1 of 4 differs: [0-9]+ pixels off by more than 0 pixels and 0 colour levels"\]$
crash|0|crashed crashed|^\["crashed: (abort\(\)|SIGSEGV|invalid pointer|null pointer) at polygons.cpp:[0-9]+"\]$
exits|0|failed failed|^\["exit\(2\)",
null|0|crashed crashed|^\["crashed: null pointer at main.cpp:7"\]$
poller|0|timed-out timed-out|^\["timed out after 2 s \(was still waiting for a mouse press\)"\]$
chatty|0|failed failed|^\["output over the 1 MB limit"\]$
broken|0|not-built not-built|^\["did not build: main.cpp:1:21: error: [^ ]*sides[^ ]* was not declared in this scope"\]$
hoarder|0|failed failed|^\["wrote more than 4 MB to its folder"\]$
TABLE
    # The records as the report's format has them, and Gradescope's file for each submission.
    python3 - "$results" <<'PYTHON' || fail "the reports"
import json, os, sys
results = sys.argv[1]
data = json.load(open(os.path.join(results, "results.json")))
assert data["max_points"] == 2.5 and data["sealed"] is True, data
assert [t["name"] for t in data["tests"]] == ["exact", "spaces allowed"]
assert len(data["records"]) == 2 * len(data["submissions"]) == 22
for r in data["records"]:
    for key, kind in (("status", str), ("points", (int, float)), ("max_points", (int, float)), ("reasons", list)):
        assert isinstance(r[key], kind), (key, r)
    if r["status"] != "not-built":
        assert r["wall"] > 0 and r["cpu"] > 0 and r["memory"] > 1 << 20, r
for s in data["submissions"]:
    g = json.load(open(os.path.join(results, "gradescope", s["name"], "results.json")))
    assert g["score"] == s["points"] == sum(t["score"] for t in g["tests"]), (s, g)
    assert [t["max_score"] for t in g["tests"]] == [2, 0.5], g
    assert all(t["status"] in ("passed", "failed") and t["name"] and t["output"] for t in g["tests"]), g
    assert isinstance(g["execution_time"], int) and g["visibility"] == "visible", g
PYTHON
    # The HTML report: the failing pictures side by side with what differs, the transcripts' diff.
    page=$results/report.html
    grep -q '<img src="reference/exact/frames/frame-00001.png"' "$page" &&
        grep -q '<img src="submissions/wrong-drawing/exact/frames/frame-00001.png"' "$page" &&
        grep -q '<img src="submissions/wrong-drawing/exact/difference.png"' "$page" &&
        grep -qF '<span class="add">+3 sides: area 1.299 square inches  </span>' "$page" ||
        fail "the HTML report lacks the pictures or the diff"
    [ -s "$results/submissions/wrong-drawing/exact/difference.png" ] || fail "no difference picture"
    [ -z "$(find "$results/submissions/hoarder" -name 'hoard-*')" ] || fail "the files of a run over its folder's cap were kept"

    # Three parts graded apart, then merged: the same records as the whole class at once.
    parts=()
    for i in 0 1 2; do
        "$vantry" grade "$work/assignment.toml" "$work/submissions" -o "$work/part-$i" --only "$i/3" --jobs 2 >/dev/null 2>&1 ||
            fail "--only $i/3"
        parts+=("$work/part-$i")
    done
    "$vantry" grade merge -o "$work/merged" "${parts[@]}" >/dev/null || fail "merge"
    python3 - "$results/results.json" "$work/merged/results.json" <<'PYTHON' || fail "the merged results differ from one grading's"
import json, sys
def key(path):
    data = json.load(open(path))
    return ([s["name"], s["points"]] for s in data["submissions"]), \
           [(r["submission"], r["test"], r["status"], r["points"], r["reasons"]) for r in data["records"]]
whole, merged = key(sys.argv[1]), key(sys.argv[2])
assert list(whole[0]) == list(merged[0]) and whole[1] == merged[1], (whole, merged)
PYTHON
    [ -f "$work/merged/gradescope/poller/results.json" ] && [ -f "$work/merged/submissions/poller/exact/transcript.txt" ] ||
        fail "the merged results lack the parts' files"
    "$vantry" grade merge -o "$work/twice" "$work/part-0" "$work/part-0" >/dev/null 2>"$work/err" && fail "a part merged twice"
    grep -q "is graded in both" "$work/err" || fail "merging a part twice: $(cat "$work/err")"
    ;;
cache)  # group: installed
    cp -R "$sample/reference" "$work/reference"
    cp "$sample/input.txt" "$sample/events.txt" "$work/"
    mkdir -p "$work/submissions/project"
    cp -R "$sample/submissions/correct" "$work/submissions/loose"
    cp "$sample/submissions/correct/polygons.cpp" "$work/submissions/project/"
    # Configuring leaves a mark in the build folder: a build taken from the cache has none.
    printf 'cmake_minimum_required(VERSION 3.25)\nproject(polygons LANGUAGES CXX)\nfind_package(Vantry REQUIRED)\nfile(WRITE "${CMAKE_BINARY_DIR}/configured" "")\nvantry_add_program(polygons polygons.cpp)\n' \
        >"$work/submissions/project/CMakeLists.txt"
    printf 'reference = "reference"\n[[test]]\nname = "five polygons"\ninput = "input.txt"\nevents = "events.txt"\n' >"$work/assignment.toml"
    # grading | options | whether each of loose and project came from the cache | their statuses | project configured
    while IFS='|' read -r n options cached statuses configured; do
        # shellcheck disable=SC2086 # the options are words
        out=$("$vantry" grade "$work/assignment.toml" "$work/submissions" -o "$work/results-$n" $options 2>&1) || fail "grading $n: $out"
        got=$(python3 -c 'import json, sys; d = json.load(open(sys.argv[1]))
print(" ".join(str(s["build"]["cached"]).lower() for s in d["submissions"]), "|",
      " ".join(r["status"] for r in d["records"]))' "$work/results-$n/results.json")
        [ "$got" = "$cached | $statuses" ] || fail "grading $n: cached and statuses $got, expected $cached | $statuses"
        [ -e "$work/results-$n/submissions/project/build/cmake/configured" ] && marked=yes || marked=no
        [ "$marked" = "$configured" ] || fail "grading $n: project configured: $marked, expected $configured"
        if [ "$n" = 2 ]; then
            # A changed file: the project is built again and graded as it now is.
            sed -i 's/Number of sides: /Sides: /' "$work/submissions/project/polygons.cpp"
        fi
    done <<'TABLE'
1||false false|passed passed|yes
2||true true|passed passed|no
3||true false|passed failed|yes
4|--no-cache|false false|passed failed|yes
TABLE
    # The reference and the two submissions, and the project as it was changed.
    [ "$(find "$work/cache/vantry/grade-builds" -mindepth 1 -maxdepth 1 -type d ! -name '.*' | wc -l)" -eq 4 ] ||
        fail "kept builds: $(ls "$work/cache/vantry/grade-builds")"
    ;;
*)
    fail "unknown case"
    ;;
esac
echo "ok: $case_name"
