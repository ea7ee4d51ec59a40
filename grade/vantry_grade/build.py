# SPDX-License-Identifier: Zlib
"""Submissions, found and built. A submission is a folder: a CMake project (a CMakeLists.txt at
its top, which finds Vantry with find_package) or loose .cpp files, compiled together as
`vantry run` compiles one, with the folder on the include path. Either is built against the
installed Vantry in a sandbox of its own, its source read-only, so that a CMakeLists.txt that
runs commands runs them sealed too.
"""

import dataclasses
import os
import re
import shlex
import shutil
import subprocess
import time

from . import sandbox

SOURCE = sandbox.INSIDE + "/source"
BUILD = sandbox.INSIDE + "/run"
ERROR = re.compile(r"(^|: )(fatal )?error: |^CMake Error|undefined reference to|^collect2: ")


@dataclasses.dataclass
class Submission:
    name: str
    folder: str

    @property
    def kind(self):
        return "cmake" if os.path.isfile(os.path.join(self.folder, "CMakeLists.txt")) else "sources"


@dataclasses.dataclass
class Built:
    program: str | None       # the built program, None when it did not build
    reasons: list
    wall: float


def has_sources(folder):
    try:
        names = os.listdir(folder)
    except OSError:
        return False
    return "CMakeLists.txt" in names or any(n.endswith(".cpp") for n in names)


def submission_folder(folder):
    """A submission's folder, or the one folder inside it that holds its sources (as an
    archive unpacked into a folder of its own leaves it)."""
    if has_sources(folder):
        return folder
    inner = [e.path for e in os.scandir(folder) if e.is_dir(follow_symlinks=False)
             and not e.name.startswith((".", "__"))]
    if len(inner) == 1 and has_sources(inner[0]):
        return inner[0]
    return folder


def find(path):
    """The submissions at path: the folder itself when it holds sources, else each folder in
    it, by name."""
    path = os.path.abspath(path)
    if has_sources(path):
        return [Submission(os.path.basename(path), path)]
    found = []
    for entry in sorted(os.scandir(path), key=lambda e: e.name):
        if entry.is_dir(follow_symlinks=False) and not entry.name.startswith("."):
            found.append(Submission(entry.name, submission_folder(entry.path)))
    return found


class Builder:
    def __init__(self, box, prefix, program_name, time_limit):
        self.box = box
        self.prefix = prefix
        self.program_name = program_name
        self.time_limit = time_limit
        libdir = _libdir(prefix)
        env = dict(os.environ, PKG_CONFIG_PATH=os.path.join(libdir, "pkgconfig"))
        try:
            flags = subprocess.run(["pkg-config", "--cflags", "--libs", "vantry"], env=env,
                                   capture_output=True, text=True, check=True).stdout
        except (OSError, subprocess.CalledProcessError) as e:
            raise sandbox.SealError(f"pkg-config cannot find Vantry under {libdir}: {e}") from None
        self.flags = shlex.split(flags)
        self.compile = os.path.join(prefix, "libexec", "vantry", "vantry-compile")
        self.env = {"PKG_CONFIG_PATH": os.path.join(libdir, "pkgconfig"), "CMAKE_PREFIX_PATH": prefix}

    def build(self, submission, folder, log):
        """Builds the submission into folder (made afresh), its compiler's output into log."""
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        start = time.monotonic()
        limits = sandbox.Limits(self.time_limit, 4 << 30, 1 << 30, 512)
        if submission.kind == "cmake":
            script = (f"cmake -S {SOURCE} -B {BUILD}/cmake -DCMAKE_BUILD_TYPE= && "
                      f"cmake --build {BUILD}/cmake")
            argv = ["/bin/sh", "-c", script]
        else:
            sources = sorted(n for n in os.listdir(submission.folder)
                             if n.endswith(".cpp") and os.path.isfile(os.path.join(submission.folder, n)))
            launch = [self.compile] if os.access(self.compile, os.X_OK) else []
            argv = [*launch, "g++", "-O2", "-g", "-Wall", "-Wextra", "-I", SOURCE,
                    *[f"{SOURCE}/{n}" for n in sources], "-o", f"{BUILD}/program", *self.flags]
        outcome = self.box.run(folder, argv, binds=[(submission.folder, SOURCE, False)],
                               env=self.env, stdout=log, limits=limits)
        wall = time.monotonic() - start
        if outcome.timed_out:
            return Built(None, [f"did not build within {_seconds(self.time_limit)}"], wall)
        if outcome.status != 0:
            return Built(None, [f"did not build: {first_error(log)}"], wall)
        if submission.kind != "cmake":
            return Built(os.path.join(folder, "program"), [], wall)
        programs = _programs(os.path.join(folder, "cmake"))
        if self.program_name:
            named = [p for p in programs if os.path.basename(p) == self.program_name]
            if len(named) == 1:
                return Built(named[0], [], wall)
            return Built(None, [f"built no program named {self.program_name}"], wall)
        if len(programs) == 1:
            return Built(programs[0], [], wall)
        if not programs:
            return Built(None, ["built no program (does its CMakeLists.txt call vantry_add_program?)"], wall)
        names = ", ".join(sorted(os.path.basename(p) for p in programs))
        return Built(None, [f"built several programs ({names}): the assignment's program = names the one to grade"], wall)


def first_error(log):
    """The first error line of a build's log, its sandbox paths made the submission's own."""
    try:
        with open(log, errors="replace") as f:
            lines = f.read().splitlines()
    except OSError:
        lines = []
    for line in lines:
        if ERROR.search(line):
            return line.replace(SOURCE + "/", "").strip()[:300]
    tail = [line for line in lines if line.strip()]
    return tail[-1].replace(SOURCE + "/", "").strip()[:300] if tail else "no output"


def _programs(folder):
    found = []
    for top, dirs, files in os.walk(folder):
        dirs[:] = [d for d in dirs if d != "CMakeFiles"]
        for name in files:
            path = os.path.join(top, name)
            if os.path.isfile(path) and not os.path.islink(path) and os.access(path, os.X_OK):
                with open(path, "rb") as f:
                    if f.read(4) == b"\x7fELF":
                        found.append(path)
    return found


def _libdir(prefix):
    for candidate in _multiarch_libdirs(prefix):
        if os.path.isfile(os.path.join(candidate, "pkgconfig", "vantry.pc")):
            return candidate
    return os.path.join(prefix, "lib")


def _multiarch_libdirs(prefix):
    try:
        arch = subprocess.run(["gcc", "-dumpmachine"], capture_output=True, text=True).stdout.strip()
    except OSError:
        arch = ""
    return [os.path.join(prefix, "lib", arch), os.path.join(prefix, "lib"), os.path.join(prefix, "lib64")]


def _seconds(value):
    return f"{value:g} s"
