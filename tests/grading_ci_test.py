#!/usr/bin/python3
# SPDX-License-Identifier: Zlib
"""The grading kit's CI templates (examples/grading/ci/), without a cluster or GitHub:

  workflow  the GitHub workflow's shape (a matrix over the parts, the package installed once per
            job, the parts handed to the merge by name), its split of a class into at most 256
            parts, run as written on classes of several sizes, and its vantry grade commands,
            read by vantry grade's own parser
  job       the Kubernetes Job's fields, the image it names made by the Dockerfile's documented
            command, and its pod's script run as written for each index against the sample
            (this build installed), collected by collect-parts.sh through a kubectl that
            answers from those runs' logs, and merged: the results of one vantry grade of
            the class

usage: grading_ci_test.py SOURCE-DIR BUILD-DIR WORK-DIR
"""
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import unittest

import yaml

SOURCE, BUILD, WORK = (os.path.abspath(p) for p in sys.argv[1:4])
del sys.argv[1:4]
sys.path.insert(0, os.path.join(SOURCE, "grade"))
from vantry_grade import cli  # noqa: E402

KIT = os.path.join(SOURCE, "examples", "grading")
SAMPLE = os.path.join(KIT, "sample")
PREFIX = os.path.join(WORK, "prefix")
ENV = dict(os.environ, PATH=f"{PREFIX}/bin:/usr/bin:/bin", XDG_CACHE_HOME=os.path.join(WORK, "cache"))


def load(name):
    with open(os.path.join(KIT, "ci", name)) as f:
        return yaml.safe_load(f)


def expressions(text, values):
    """The text with each ${{ EXPRESSION }} replaced by values[EXPRESSION]."""
    return re.sub(r"\$\{\{\s*(.*?)\s*\}\}", lambda m: str(values[m[1]]), text)


def vantry_grade_commands(script, variables):
    """Each `vantry grade ...` line of a shell script, as the words vantry grade gets."""
    found = []
    for line in script.splitlines():
        line = line.strip()
        if line.startswith("vantry grade"):
            line = re.sub(r'"\$\(nproc\)"', "4", line)
            for name, value in variables.items():
                line = line.replace("$" + name, value).replace("${" + name + "}", value)
            found.append(shlex.split(line.split(">&2")[0])[2:])
    return found


def grade_results(path):
    """What must be the same whoever graded: per submission its points, per record its verdict."""
    with open(path) as f:
        data = json.load(f)
    return ([(s["name"], s["points"]) for s in data["submissions"]],
            [(r["submission"], r["test"], r["status"], r["points"], r["reasons"]) for r in data["records"]])


local_results = None


def graded_here():
    """The sample graded once here, at once."""
    global local_results
    if local_results is None:
        out = os.path.join(WORK, "local")
        subprocess.run(["vantry", "grade", os.path.join(SAMPLE, "assignment.toml"), os.path.join(SAMPLE, "submissions"),
                        "-o", out, "--jobs", "4"], env=ENV, check=True, capture_output=True)
        local_results = grade_results(os.path.join(out, "results.json"))
    return local_results


class Workflow(unittest.TestCase):
    def setUp(self):
        self.flow = load("grading-workflow.yml")
        self.jobs = self.flow["jobs"]

    def step(self, job, name):
        return next(s for s in self.jobs[job]["steps"] if s.get("name", "").startswith(name) or s.get("id") == name)

    def test_shape(self):
        inputs = self.flow[True]["workflow_dispatch"]["inputs"]  # YAML reads the key `on` as true
        self.assertLessEqual(inputs["parts"]["default"], 256)
        grade = self.jobs["grade"]
        self.assertEqual(grade["needs"], "package")
        self.assertEqual(grade["strategy"]["matrix"]["part"], "${{ fromJSON(needs.package.outputs.indexes) }}")
        self.assertFalse(grade["strategy"]["fail-fast"])
        self.assertIn("--privileged", grade["container"]["options"])
        for job in ("grade", "results"):
            installs = [s["run"] for s in self.jobs[job]["steps"] if "apt-get install" in s.get("run", "")]
            self.assertEqual(len(installs), 1, job)
            self.assertIn("./package/vantry_*.deb", installs[0])
            self.assertIn("fonts-dejavu-extra", installs[0])
        # The package brings the fonts itself too, so that a job that installs it alone has them.
        with open(os.path.join(SOURCE, "packaging", "Depends.cmake")) as f:
            self.assertIn("fonts-dejavu-extra", f.read())
        uploaded = next(s for s in grade["steps"] if s.get("uses", "").startswith("actions/upload-artifact"))
        downloaded = [s for s in self.jobs["results"]["steps"] if s.get("with", {}).get("pattern")]
        self.assertEqual(uploaded["with"]["name"], "part-${{ matrix.part }}")
        self.assertEqual(downloaded[0]["with"]["pattern"], "part-*")
        self.assertEqual(set(self.jobs["results"]["needs"]), {"package", "grade"})

    def test_split(self):
        """The split step as written, on classes of several sizes."""
        script = self.step("package", "split")["run"]
        # parts asked for | submissions | parts made (None: the step fails)
        for asked, count, parts in [(20, 3, 3), (20, 300, 20), (1000, 300, 256), (0, 5, 1), (1, 1, 1), (4, 0, None)]:
            with self.subTest(asked=asked, count=count):
                folder = os.path.join(WORK, "split")
                shutil.rmtree(folder, ignore_errors=True)
                for i in range(count):
                    os.makedirs(os.path.join(folder, "submissions", f"s{i:03}"))
                os.makedirs(os.path.join(folder, "submissions", ".git"), exist_ok=True)
                output = os.path.join(folder, "output")
                done = subprocess.run(["bash", "-e", "-c", expressions(script, {"inputs.parts": asked})],
                                      env=dict(ENV, GITHUB_OUTPUT=output, SUBMISSIONS=os.path.join(folder, "submissions")),
                                      capture_output=True, text=True)
                if parts is None:
                    self.assertNotEqual(done.returncode, 0)
                    continue
                self.assertEqual(done.returncode, 0, done.stderr)
                with open(output) as f:
                    said = dict(line.split("=", 1) for line in f.read().splitlines())
                self.assertEqual(int(said["parts"]), parts)
                self.assertEqual(json.loads(said["indexes"]), list(range(parts)))

    def test_commands(self):
        values = {"matrix.part": 3, "needs.package.outputs.parts": 20}
        variables = {k: v for k, v in self.flow["env"].items()}
        grade = vantry_grade_commands(expressions(self.step("grade", "Grade")["run"], values), variables)
        merge = vantry_grade_commands(self.step("results", "Join")["run"], variables)
        self.assertEqual(len(grade), 1)
        self.assertEqual(len(merge), 1)
        args = cli.parse(grade[0])
        self.assertEqual((args.command, args.only, args.results, args.jobs), ("grade", "3/20", "part-3", 4))
        self.assertEqual(args.paths, ["grading/assignment.toml", "grading/submissions"])
        args = cli.parse(merge[0])
        self.assertEqual((args.command, args.results, args.paths), ("merge", "results", ["parts/part-*"]))


class Job(unittest.TestCase):
    def setUp(self):
        self.job = load("grading-job.yaml")
        self.pod = self.job["spec"]["template"]["spec"]
        self.container = self.pod["containers"][0]

    def test_fields(self):
        spec = self.job["spec"]
        self.assertEqual((self.job["kind"], spec["completionMode"]), ("Job", "Indexed"))
        parts = {e["name"]: e["value"] for e in self.container["env"]}["PARTS"]
        self.assertEqual(int(parts), spec["completions"])
        self.assertLessEqual(spec["parallelism"], spec["completions"])
        self.assertGreater(spec["backoffLimitPerIndex"], 0)
        self.assertGreater(spec["maxFailedIndexes"], 0)
        self.assertEqual(self.pod["restartPolicy"], "Never")  # retries of an index need it
        self.assertTrue(self.container["securityContext"]["privileged"])
        # The image is the one the Dockerfile says how to build and push, with the paths the
        # pod's command reads.
        with open(os.path.join(KIT, "Dockerfile")) as f:
            dockerfile = f.read()
        self.assertIn(f"docker build -t {self.container['image']} ", dockerfile)
        self.assertIn(f"docker push {self.container['image']}\n", dockerfile)
        self.assertRegex(dockerfile, r"(?m)^COPY assignment/ /assignment/$")
        self.assertRegex(dockerfile, r"(?m)^COPY submissions/ /submissions/$")
        command = vantry_grade_commands(self.container["args"][0], {})
        self.assertEqual(len(command), 1)
        args = cli.parse(command[0])
        self.assertEqual(args.paths, ["/assignment/assignment.toml", "/submissions"])
        self.assertEqual(args.only, "$JOB_COMPLETION_INDEX/$PARTS")
        self.assertTrue(re.fullmatch(r"(\d+)/(\d+)", args.only.replace("$JOB_COMPLETION_INDEX", "0").replace("$PARTS", "3")))

    def test_parts_collected_and_merged(self):
        """Three pods' scripts, run as written here, then collect-parts.sh."""
        parts = 3
        folder = os.path.join(WORK, "job")
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(os.path.join(folder, "bin"))
        script = self.container["args"][0]
        script = (script.replace("/assignment/assignment.toml", os.path.join(SAMPLE, "assignment.toml"))
                  .replace(" /submissions ", f" {os.path.join(SAMPLE, 'submissions')} ")
                  .replace("/tmp/part", os.path.join(folder, "part")))
        for index in range(parts):
            shutil.rmtree(os.path.join(folder, "part"), ignore_errors=True)
            with open(os.path.join(folder, f"log-{index}"), "w") as log:
                subprocess.run([*self.container["command"], script], stdout=log, stderr=subprocess.STDOUT, check=True,
                               env=dict(ENV, JOB_COMPLETION_INDEX=str(index), PARTS=str(parts)))
        # kubectl as collect-parts.sh asks it, answered from the runs above.
        with open(os.path.join(folder, "bin", "kubectl"), "w") as f:
            f.write(f"""#!/bin/bash
case "$1 $2" in
"wait --for=condition=complete") [ "$3" = job/vantry-grading ] ;;
"get job/vantry-grading") echo {parts} ;;
"get pods") [[ $4 =~ job-completion-index=([0-9]+)$ ]] && echo "pod/vantry-grading-${{BASH_REMATCH[1]}}" ;;
"logs pod/vantry-grading-"*) cat "{folder}/log-${{2##*-}}" ;;
*) echo "kubectl: $*: not expected" >&2; exit 1 ;;
esac
""")
        os.chmod(os.path.join(folder, "bin", "kubectl"), 0o755)
        done = subprocess.run([os.path.join(KIT, "ci", "collect-parts.sh"), "vantry-grading", os.path.join(folder, "results")],
                              env=dict(ENV, PATH=os.path.join(folder, "bin") + ":" + ENV["PATH"]), capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(grade_results(os.path.join(folder, "results", "results.json")), graded_here())
        # A part's builds are not in its log; its runs are.
        self.assertFalse(os.path.exists(os.path.join(folder, "results", "submissions", "correct", "build")))
        self.assertTrue(os.path.isfile(os.path.join(folder, "results", "submissions", "correct", "five-polygons", "transcript.txt")))


if __name__ == "__main__":
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    install = subprocess.run(["cmake", "--install", BUILD, "--prefix", PREFIX], capture_output=True, text=True)
    if install.returncode != 0:
        sys.exit(install.stdout + install.stderr)
    unittest.main()
