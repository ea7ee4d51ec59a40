# SPDX-License-Identifier: Zlib
"""vantry grade: the command. Reads the assignment, makes sure the reference passes its own
tests, then builds and runs the submissions (several at a time, each run sealed) and writes
the reports; `merge` joins the results of gradings of parts of one class, `check` runs the
reference alone (and can record its runs).
"""

import argparse
import concurrent.futures
import datetime
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading

from . import assignment as assignment_file
from . import build, judge, report, sandbox

USAGE = """\
usage: vantry grade ASSIGNMENT SUBMISSIONS -o RESULTS [--jobs N] [--only PART] [--unsealed] [--no-cache]
       vantry grade check ASSIGNMENT [--record FOLDER] [--unsealed] [--no-cache]
       vantry grade merge -o RESULTS PART-RESULTS...

  ASSIGNMENT   the assignment file (TOML): the reference, the tests, their points
  SUBMISSIONS  a folder of submissions, one folder each (a CMake project, or .cpp files), or
               one submission's folder
  -o RESULTS   where the runs and reports go: results.json, report.html, gradescope/
  --jobs N     runs at once (default: one for each core)
  --only PART  grade part of the class: INDEX/COUNT, the INDEX-th of COUNT equal parts of the
               submissions in name order, counted from 0 (as job arrays number their tasks);
               or NAME[,NAME...]
  --unsealed   run the programs without a sandbox, with the limits only: for programs you
               trust, on machines where no sandbox can be made
  --no-cache   build every submission, even one built before unchanged (builds are kept in
               ~/.cache/vantry/grade-builds, or $XDG_CACHE_HOME/vantry/grade-builds, by a
               hash of the submission's files, Vantry's version and the compiler's)
  check        build the reference and run it through every test; --record FOLDER keeps its
               runs, for an assignment's "recorded = FOLDER"
  merge        join the results of parts (each graded with --only) into one RESULTS

Exits 0 once every submission is graded (whatever the submissions did), 1 when the reference
fails one of its tests or runs cannot be sealed, 2 on a mistake in the command or the
assignment.
"""

VERSION = "unknown"  # set by the launcher


class Stop(Exception):
    """Grading stops: the message is one line; the code, how the command exits."""

    def __init__(self, message, code=1):
        super().__init__(message)
        self.code = code


class Usage(argparse.ArgumentParser):
    def error(self, message):
        raise Stop(f"{message} (see vantry grade --help)", 2)

    def print_help(self, file=None):
        (file or sys.stdout).write(USAGE)


def parse(argv):
    command = "grade"
    if argv and argv[0] in ("check", "merge"):
        command, argv = argv[0], argv[1:]
    parser = Usage(prog="vantry grade", add_help=False)
    parser.add_argument("-h", "--help", action="store_true")
    parser.add_argument("-o", "--results")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--only")
    parser.add_argument("--unsealed", action="store_true")
    parser.add_argument("--no-cache", action="store_true")
    parser.add_argument("--record")
    parser.add_argument("--prefix", help=argparse.SUPPRESS)
    parser.add_argument("paths", nargs="*")
    args = parser.parse_args(argv)
    args.command = command
    if args.help:
        return args
    if args.jobs < 1:
        raise Stop("--jobs: must be 1 or more", 2)
    wanted = {"grade": 2, "check": 1}.get(command)
    if wanted is not None and len(args.paths) != wanted:
        raise Stop(f"{'an assignment and a folder of submissions' if wanted == 2 else 'an assignment'} "
                   "expected (see vantry grade --help)", 2)
    if command == "merge" and not args.paths:
        raise Stop("merge: the results of the parts expected (see vantry grade --help)", 2)
    if command in ("grade", "merge") and not args.results:
        raise Stop("-o RESULTS: where the results go is needed (see vantry grade --help)", 2)
    if command != "check" and args.record:
        raise Stop("--record goes with check", 2)
    return args


def choose(submissions, only):
    """The submissions of the part --only names."""
    if not only:
        return submissions
    match = re.fullmatch(r"(\d+)/(\d+)", only)
    if match:
        index, count = int(match[1]), int(match[2])
        if count < 1 or index >= count:
            raise Stop(f"--only {only}: INDEX must be 0 to COUNT - 1", 2)
        n = len(submissions)
        return submissions[index * n // count:(index + 1) * n // count]
    names = [x for x in only.split(",") if x]
    known = {s.name: s for s in submissions}
    missing = [x for x in names if x not in known]
    if missing:
        raise Stop(f"--only: no submission named {', '.join(missing)}", 2)
    return [known[x] for x in names]


class Grading:
    def __init__(self, task, box, results, jobs, cache=None):
        self.task = task
        self.box = box
        self.results = results
        self.jobs = jobs
        self.builder = build.Builder(box, box.prefix, task.program, task.build_time_limit, cache, VERSION)
        self.print_lock = threading.Lock()
        self.scratch = tempfile.mkdtemp(prefix="vantry-grade.")
        self.inputs = {}
        for test in task.tests:
            if test.input_text is not None:
                path = os.path.join(self.scratch, test.folder + ".input")
                with open(path, "w", encoding="utf-8") as f:
                    f.write(test.input_text)
                self.inputs[test.name] = path
            else:
                self.inputs[test.name] = test.input

    def close(self):
        shutil.rmtree(self.scratch, ignore_errors=True)

    def say(self, line):
        with self.print_lock:
            print(line, flush=True)

    # -- one run ---------------------------------------------------------------------------

    def run(self, program, source, test, folder):
        """Runs the built program through the test into folder, sealed; the run's Run and Outcome."""
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        name = os.path.basename(program)
        inside = sandbox.INSIDE + "/run"
        binds = [(program, f"{inside}/{name}", False)]
        for assets in ("Pictures", "Sounds"):
            path = os.path.join(source, assets)
            if os.path.isdir(path) and not os.path.islink(path):
                binds.append((path, f"{inside}/{assets}", False))
        env = {"VANTRY_HOST": "terminal", "VANTRY_CLOCK": "virtual", "VANTRY_ECHO_INPUT": "1",
               "VANTRY_SNAPSHOT": f"{inside}/final.png", "VANTRY_FRAMES": f"{inside}/frames"}
        if test.events:
            binds.append((test.events, sandbox.INSIDE + "/events.txt", False))
            env["VANTRY_EVENTS"] = sandbox.INSIDE + "/events.txt"
        if test.screen:
            env["VANTRY_SCREEN"] = test.screen
        env["VANTRY_SEED"] = str(test.seed)
        limits = sandbox.Limits(test.time_limit, test.memory_limit.bytes, test.output_limit.bytes,
                                test.processes, test.folder_limit.bytes)
        transcript = os.path.join(folder, "transcript.txt")
        outcome = self.box.run(folder, [f"./{name}"], binds=binds, env=env, stdin=self.inputs[test.name],
                               stdout=transcript, limits=limits, sample=True)
        return collect(folder, outcome, test), outcome

    # -- the reference ---------------------------------------------------------------------

    def reference(self):
        """The reference's runs, one for each test; Stop when one does not end as the
        assignment says."""
        top = os.path.join(self.results, "reference")
        runs = {}
        if self.task.recorded:
            shutil.rmtree(top, ignore_errors=True)
            for test in self.task.tests:
                runs[test.name] = recorded(self.task.recorded, test, os.path.join(top, test.folder))
                self.expect(test, runs[test.name], None)
            return runs
        os.makedirs(top, exist_ok=True)
        source = build.Submission("reference", self.task.reference)
        built = self.builder.build(source, os.path.join(top, "build"), os.path.join(top, "build.log"))
        if not built.program:
            raise Stop(f"the reference {built.reasons[0]} (see {os.path.join(top, 'build.log')})")
        tests = list(self.task.tests)
        with concurrent.futures.ThreadPoolExecutor(self.jobs) as pool:
            done = pool.map(lambda t: self.run(built.program, source.folder, t, os.path.join(top, t.folder)), tests)
            for test, (run, outcome) in zip(tests, done):
                self.expect(test, run, outcome)
                runs[test.name] = run
        return runs

    def expect(self, test, run, outcome):
        if run.timed_out:
            raise Stop(f'the reference ran out of time in test "{test.name}" ({test.time_limit:g} s); '
                       f"see {os.path.join(run.folder, 'transcript.txt')}")
        if run.status != test.status:
            said = judge.ending(run, test, os.path.basename(test.events) if test.events else "")
            raise Stop(f'the reference failed test "{test.name}": {said}, not {test.status} as the '
                       f"assignment says; see {os.path.join(run.folder, 'transcript.txt')}")
        if outcome:
            self.say(f'reference: test "{test.name}": status {run.status} in {outcome.wall:.2f} s')

    # -- a submission ----------------------------------------------------------------------

    def submission(self, submission, reference_runs):
        top = os.path.join(self.results, "submissions", submission.name)
        shutil.rmtree(top, ignore_errors=True)
        os.makedirs(top)
        log = os.path.join(top, "build.log")
        built = self.builder.build(submission, os.path.join(top, "build"), log)
        records = []
        for test in self.task.tests:
            record = {"submission": submission.name, "test": test.name, "status": "not-built",
                      "points": 0, "max_points": test.points, "reasons": list(built.reasons),
                      "exit_status": None, "wall": None, "cpu": None, "memory": None}
            if built.program:
                folder = os.path.join(top, test.folder)
                run, outcome = self.run(built.program, submission.folder, test, folder)
                verdict = judge.judge(reference_runs[test.name], run, test,
                                      os.path.join(folder, "difference.png"))
                record.update(status=verdict.status, reasons=verdict.reasons,
                              points=test.points if verdict.status == "passed" else 0,
                              exit_status=None if run.timed_out else run.status,
                              wall=round(outcome.wall, 4), cpu=round(outcome.cpu, 4), memory=outcome.memory,
                              transcript=self.relative(os.path.join(folder, "transcript.txt")),
                              transcript_diff=verdict.transcript_diff,
                              picture={k: self.relative(v) if k != "what" and v else v
                                       for k, v in verdict.picture.items()} if verdict.picture else None)
                if not os.path.exists(os.path.join(folder, "difference.png")) and record["picture"]:
                    record["picture"]["difference"] = None
            records.append(record)
        points = sum(r["points"] for r in records)
        summary = {"name": submission.name, "points": points, "max_points": self.task.max_points,
                   "build": {"status": "built" if built.program else "failed", "reasons": built.reasons,
                             "wall": round(built.wall, 3), "cached": built.cached, "log": self.relative(log)}}
        failed = [r for r in records if r["status"] != "passed"]
        first = f' (test "{failed[0]["test"]}": {failed[0]["reasons"][0]})' if failed and failed[0]["reasons"] else ""
        self.say(f"{submission.name}: {points:g} of {self.task.max_points:g} points{first}")
        return summary, records

    def relative(self, path):
        return os.path.relpath(path, self.results)


def collect(folder, outcome, test):
    """What a run left in its folder, taken as files of its own: the transcript, final.png and
    frames/frame-N.png when they are regular files; everything else it left there goes."""
    keep_frames = []
    for entry in list(os.scandir(folder)):
        if entry.name in ("transcript.txt", "final.png") and entry.is_file(follow_symlinks=False):
            continue
        if entry.name == "frames" and entry.is_dir(follow_symlinks=False):
            for frame in os.scandir(entry.path):
                if re.fullmatch(r"frame-\d+\.png", frame.name) and frame.is_file(follow_symlinks=False):
                    keep_frames.append(frame.path)
                else:
                    _remove(frame.path)
            continue
        _remove(entry.path)
    transcript = sandbox.read_regular(os.path.join(folder, "transcript.txt"), test.output_limit.bytes + 65536)
    final = os.path.join(folder, "final.png")
    return judge.Run(folder=folder, status=outcome.status, timed_out=outcome.timed_out,
                     transcript=transcript or b"", frames=sorted(keep_frames),
                     final=final if os.path.isfile(final) and not os.path.islink(final) else None,
                     stack=outcome.stack, folder_over=outcome.folder_over)


def recorded(source, test, folder):
    """A test's recorded reference run, copied into the results."""
    origin = os.path.join(source, test.folder)
    try:
        with open(os.path.join(origin, "status")) as f:
            status = int(f.read().strip())
    except (OSError, ValueError):
        raise Stop(f'the recorded reference has no run of test "{test.name}" in {origin} '
                   "(record it with vantry grade check --record)") from None
    shutil.copytree(origin, folder)
    with open(os.path.join(folder, "transcript.txt"), "rb") as f:
        transcript = f.read()
    frames_folder = os.path.join(folder, "frames")
    frames = sorted(os.path.join(frames_folder, n) for n in os.listdir(frames_folder)) if os.path.isdir(frames_folder) else []
    final = os.path.join(folder, "final.png")
    return judge.Run(folder=folder, status=status, transcript=transcript, frames=frames,
                     final=final if os.path.isfile(final) else None)


def _remove(path):
    if os.path.isdir(path) and not os.path.islink(path):
        shutil.rmtree(path, ignore_errors=True)
    else:
        try:
            os.unlink(path)
        except OSError:
            pass


def header(task, box, chunk):
    return {"format": report.FORMAT, "vantry": VERSION, "assignment": task.title,
            "assignment_digest": task.digest, "graded": datetime.datetime.now(datetime.timezone.utc).isoformat(timespec="seconds"),
            "sealed": box.sealed, "part": chunk,
            "max_points": task.max_points,
            "tests": [{"name": t.name, "points": t.points} for t in task.tests]}


def grade(args, task, box):
    results = os.path.abspath(args.results)
    os.makedirs(results, exist_ok=True)
    everyone = build.find(args.paths[1])
    if not everyone:
        raise Stop(f"no submissions in {args.paths[1]}: a folder of submission folders, or one "
                   "submission's folder (with a CMakeLists.txt or .cpp files), expected", 2)
    chosen = choose(everyone, args.only)
    grading = Grading(task, box, results, args.jobs, None if args.no_cache else build.default_cache())
    try:
        reference_runs = grading.reference()
        summaries, records = [], []
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            for summary, more in pool.map(lambda s: grading.submission(s, reference_runs), chosen):
                summaries.append(summary)
                records.extend(more)
    finally:
        grading.close()
    data = header(task, box, args.only)
    data.update(submissions=summaries, records=records)
    report.write_all(results, data)
    passed = sum(1 for s in summaries if s["points"] == task.max_points)
    print(f"{passed} of {len(summaries)} submissions got every point; see "
          f"{os.path.join(results, 'report.html')}")


def check(args, task, box):
    with tempfile.TemporaryDirectory(prefix="vantry-grade-check.") as results:
        # Unsealed as root, the runs' users reach their folders through this one.
        os.chmod(results, 0o755)
        grading = Grading(task, box, results, args.jobs, None if args.no_cache else build.default_cache())
        try:
            runs = grading.reference()
        finally:
            grading.close()
        if args.record:
            os.makedirs(args.record, exist_ok=True)
            for test in task.tests:
                target = os.path.join(args.record, test.folder)
                shutil.rmtree(target, ignore_errors=True)
                shutil.copytree(runs[test.name].folder, target)
                with open(os.path.join(target, "status"), "w") as f:
                    f.write(f"{runs[test.name].status}\n")
            print(f"the reference's runs are recorded in {args.record}")
    print(f"the reference passes its {len(task.tests)} test" + ("s" if len(task.tests) != 1 else ""))


def merge(args):
    import json
    target = os.path.abspath(args.results)
    parts = []
    for path in args.paths:
        try:
            with open(os.path.join(path, "results.json"), encoding="utf-8") as f:
                parts.append((os.path.abspath(path), json.load(f)))
        except (OSError, ValueError) as e:
            raise Stop(f"merge: cannot read {os.path.join(path, 'results.json')}: {e}")
    first = parts[0][1]
    seen = {}
    for path, data in parts:
        if data.get("format") != report.FORMAT or data.get("assignment_digest") != first.get("assignment_digest"):
            raise Stop(f"merge: {path} holds the results of another assignment (or another version of it)")
        for s in data["submissions"]:
            if s["name"] in seen:
                raise Stop(f"merge: {s['name']} is graded in both {seen[s['name']]} and {path}")
            seen[s["name"]] = path
    os.makedirs(target, exist_ok=True)
    merged = {k: v for k, v in first.items() if k not in ("submissions", "records", "part")}
    merged.update(part=None, sealed=all(d["sealed"] for _, d in parts), submissions=[], records=[])
    for path, data in parts:
        if path != target:
            for name in ("reference", "submissions"):
                if os.path.isdir(os.path.join(path, name)):
                    shutil.copytree(os.path.join(path, name), os.path.join(target, name), dirs_exist_ok=True,
                                    symlinks=True)
        merged["submissions"] += data["submissions"]
        merged["records"] += data["records"]
    merged["submissions"].sort(key=lambda s: s["name"])
    order = {s["name"]: i for i, s in enumerate(merged["submissions"])}
    merged["records"].sort(key=lambda r: order[r["submission"]])
    report.write_all(target, merged)
    print(f"{len(merged['submissions'])} submissions from {len(parts)} parts; see {os.path.join(target, 'report.html')}")


def main(argv, prefix):
    try:
        args = parse(argv)
        if args.help:
            sys.stdout.write(USAGE)
            return 0
        if args.command == "merge":
            merge(args)
            return 0
        try:
            task = assignment_file.load(args.paths[0])
        except assignment_file.AssignmentError as e:
            raise Stop(str(e), 2) from None
        try:
            box = sandbox.Sandbox(args.prefix or prefix, args.jobs, sealed=not args.unsealed)
        except sandbox.SealError as e:
            raise Stop(str(e)) from None
        if box.needs_mounted_root() and not os.environ.get("VANTRY_GRADE_MOUNTED_ROOT"):
            box.release_users()  # the grading run again below takes its own
            root = sandbox.MountedRoot()
            try:
                return subprocess.run(root.command([sys.executable, "-E", "-s", "-B", sys.argv[0], *sys.argv[1:]])).returncode
            finally:
                root.remove()
        try:
            box.check()
        except sandbox.SealError as e:
            raise Stop(str(e)) from None
        if not box.sealed:
            print("vantry grade: the runs are not sealed (--unsealed): a program can read and change "
                  "the results and other programs' files", file=sys.stderr)
        if args.command == "check":
            check(args, task, box)
        else:
            grade(args, task, box)
        return 0
    except Stop as e:
        print(f"vantry grade: {e}", file=sys.stderr)
        return e.code
    except sandbox.SealError as e:
        print(f"vantry grade: {e}", file=sys.stderr)
        return 1
    except KeyboardInterrupt:
        return 130
